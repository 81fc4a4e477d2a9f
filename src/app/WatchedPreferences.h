// A preferences store that tells a listener of every write before passing it on to the
// store it wraps, so that a checker sees each value the game stores, not only the last.
#pragma once

#include "core/Preferences.h"

#include <functional>
#include <string>

namespace ld {

class WatchedPreferences : public PreferencesStore {
public:
    // `value` is null for a deleted key.
    using Listener = std::function<void(const std::string& key, const Value* value)>;

    // The inner store must outlive this one.
    explicit WatchedPreferences(PreferencesStore& inner) : inner_(inner) {}
    void setListener(Listener listener) { listener_ = std::move(listener); }

    std::int32_t getInt(const std::string& key) const override { return inner_.getInt(key); }
    void setInt(const std::string& key, std::int32_t value) override;
    std::string getString(const std::string& key) const override { return inner_.getString(key); }
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override { return inner_.hasKey(key); }
    void deleteKey(const std::string& key) override;
    void flush() override { inner_.flush(); }
    std::vector<std::pair<std::string, Value>> all() const override { return inner_.all(); }

private:
    PreferencesStore& inner_;
    Listener listener_;
};

} // namespace ld
