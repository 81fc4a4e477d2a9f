// Fuzz target for the document of --restore-progress: whatever the text, the checks
// end with a document or a one-line refusal; what they accept holds only what the game
// can store (known keys, values in their range, hidden objects "hidden_0" to
// "hidden_23" once each), and written as --dump-progress writes it, it reads back the
// same. Built by scripts/fuzz.
#include "progress/HiddenObjectsFile.h"
#include "progress/Keys.h"
#include "progress/PositionText.h"
#include "progress/ProgressDump.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

using Json = nlohmann::ordered_json;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ld;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto doc = parseProgressDocument(text, why);
    if (!doc) {
        check(!why.empty() && why.size() < 400 && why.find('\n') == std::string::npos);
        return 0;
    }

    Json prefs = Json::object();
    for (const auto& [key, value] : doc->prefs) {
        const auto form = keys::valueForm(key);
        check(form.has_value());
        if (form->kind == keys::ValueForm::Kind::Integer) {
            const auto* n = std::get_if<std::int32_t>(&value);
            check(n && *n >= form->min && *n <= form->max);
            prefs[key] = *n;
        } else {
            const auto* s = std::get_if<std::string>(&value);
            check(s != nullptr);
            if (form->kind == keys::ValueForm::Kind::FishFound)
                check(*s == keys::kFishOk);
            else
                check(parsePositionText(*s).has_value());
            prefs[key] = *s;
        }
    }
    Json again = Json::object();
    again["prefs"] = prefs;
    if (doc->hiddenObjects) {
        std::set<std::string> seen;
        for (const std::string& name : *doc->hiddenObjects) {
            const auto n = parseHiddenObjectNumber(name);
            check(n && *n >= 0 && *n < kHiddenObjectCount && seen.insert(name).second);
        }
        again["hiddenObjects"] = *doc->hiddenObjects;
    } else {
        again["hiddenObjects"] = nullptr;
    }

    std::string whyAgain;
    const auto back = parseProgressDocument(again.dump(2), whyAgain);
    check(back && back->prefs == doc->prefs && back->hiddenObjects == doc->hiddenObjects);
    return 0;
}
