/*
 * Signs new notes with the process's user and the current date, converts notes to and from JSON,
 * and joins them into one tooltip text.
 */
#include "framework/utilities/Notes.h"

#include "host/Reflect.h"

#include <nlohmann/json.hpp>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdlib>
#include <memory>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace Halcyra {

Note::Note() : author(CurrentUserName()), date(CurrentShortDate()) {}

std::string Note::CurrentUserName() {
    // The account the process runs as; the login variables only when the account has no entry.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf answers -1 when the system names no limit, so a fixed size steps in.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r returns 0 with a null `found` when there is no such account, so both are checked.
    // pw_name points into `buffer`; returning it builds a std::string before the buffer is freed.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
        return found->pw_name;
    for (const char* variable : {"USER", "LOGNAME"})
        if (const char* name = std::getenv(variable); name && *name) return name;
    return {};
}

std::string Note::CurrentShortDate() {
    std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateInstance(icu::DateFormat::kShort, icu::Locale::getDefault()));
    if (!format) return {};
    icu::UnicodeString text;
    format->format(icu::Calendar::getNow(), text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

void to_json(nlohmann::json& j, const Note& note) {
    j = nlohmann::json{{"text", note.text}, {"author", note.author}, {"date", note.date}};
}

void from_json(const nlohmann::json& j, Note& note) {
    // A `j` that is not an object contains no keys and leaves the note unchanged; a value that is
    // not a string makes get_to throw.
    if (j.contains("text")) j.at("text").get_to(note.text);
    if (j.contains("author")) j.at("author").get_to(note.author);
    if (j.contains("date")) j.at("date").get_to(note.date);
}

std::string Notes::GetTooltip() const {
    std::string out;
    for (size_t i = 0; i < notes.size(); ++i) {
        // The blank line goes before each note but the first, so the text never ends in one.
        if (i) out += "\n\n";
        out += "(" + notes[i].date + ") " + notes[i].author + ":\n" + notes[i].text;
    }
    return out;
}

} // namespace Halcyra

HOST_REFLECT(Halcyra::Notes, "Halcyra.Notes", Host::Component) {
    c.Field("notes", &Halcyra::Notes::notes);
}
