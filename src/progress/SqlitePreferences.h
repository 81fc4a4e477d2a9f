// The preferences store on disk: one SQLite database "prefs.db" in the data
// folder, table prefs(key, value). Integers are stored as SQLite integers,
// strings as text. Every set is committed, and synced, before it returns.
//
// Opening never fails: a database that cannot be opened or is damaged is moved
// aside as "prefs.db.broken-<unix time>" and a fresh one is started; when the
// folder cannot be used at all the store lives in memory for this run.
#pragma once

#include "core/Preferences.h"

#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace ld {

class SqlitePreferences : public PreferencesStore {
public:
    // Creates the folder when missing.
    explicit SqlitePreferences(const std::string& dataFolder);
    ~SqlitePreferences() override;
    SqlitePreferences(const SqlitePreferences&) = delete;
    SqlitePreferences& operator=(const SqlitePreferences&) = delete;

    std::int32_t getInt(const std::string& key) const override;
    void setInt(const std::string& key, std::int32_t value) override;
    std::string getString(const std::string& key) const override;
    void setString(const std::string& key, const std::string& value) override;
    bool hasKey(const std::string& key) const override;
    void deleteKey(const std::string& key) override;
    std::vector<std::pair<std::string, Value>> all() const override;

    // Makes `entries` the whole content in one transaction: afterwards exactly
    // these keys exist, or, on failure (false), nothing changed.
    bool replaceAll(const std::vector<std::pair<std::string, Value>>& entries);

    // False when the store fell back to memory and nothing will outlive the run.
    bool persistent() const { return persistent_; }
    // The database file ("" when in memory).
    const std::string& databasePath() const { return path_; }

    static constexpr const char* kFileName = "prefs.db";

private:
    enum class OpenResult { Ok, Broken, Unavailable };
    OpenResult open(const std::string& file, std::string& reason);
    void openInMemory();
    void close();
    bool prepareStatements(std::string& reason);
    bool exec(const char* sql, std::string* reason = nullptr);
    bool put(const std::string& key, const Value& value);
    void reportFailure(const char* what, const std::string& key) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* list_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    std::string path_;
    bool persistent_ = false;
};

} // namespace ld
