// The key-value preferences store: 32-bit integers and strings under case-sensitive
// text keys. A missing integer reads 0; a missing string reads "". Every set is
// durable when it returns (the SQLite store commits each one).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace ld {

class PreferencesStore {
public:
    using Value = std::variant<std::int32_t, std::string>;
    virtual ~PreferencesStore() = default;
    virtual std::int32_t getInt(const std::string& key) const = 0;
    virtual void setInt(const std::string& key, std::int32_t value) = 0;
    virtual std::string getString(const std::string& key) const = 0;
    virtual void setString(const std::string& key, const std::string& value) = 0;
    virtual bool hasKey(const std::string& key) const = 0;
    virtual void deleteKey(const std::string& key) = 0;
    // Makes every write so far durable (the app may be killed next); a store that
    // writes through needs nothing.
    virtual void flush() {}
    // Every key with its value, sorted by key.
    virtual std::vector<std::pair<std::string, Value>> all() const = 0;
};

// A store in memory, for tests and for runs that must not touch the disk.
class MemoryPreferences : public PreferencesStore {
public:
    std::int32_t getInt(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override { values_[key] = value; }
    std::string getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override { values_[key] = value; }
    bool hasKey(const std::string& key) const override { return values_.count(key) != 0; }
    void deleteKey(const std::string& key) override { values_.erase(key); }
    std::vector<std::pair<std::string, Value>> all() const override;

private:
    std::map<std::string, Value> values_;
};

} // namespace ld
