#pragma once
// Editor notes: authors annotate scene objects with short texts, each signed with its author and date.

#include "host/Component.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace Halcyra {

struct Note {
    std::string text;
    // The operating system's name of the user running the process, at creation.
    std::string author;
    // The current date as short date text in the process locale's form ("12/25/26"), at creation.
    std::string date;

    Note();

    // The user and date a new note takes.
    static std::string CurrentUserName();
    static std::string CurrentShortDate();
};

// Scene files hold a note as {"text": ..., "author": ..., "date": ...}; a missing key keeps the
// value the note was created with.
void to_json(nlohmann::json& j, const Note& note);
void from_json(const nlohmann::json& j, Note& note);

class Notes : public Host::Component {
public:
    std::vector<Note> notes;

    // The notes joined by "\n\n", each "(<date>) <author>:\n<text>"; empty without notes.
    std::string GetTooltip() const;
};

} // namespace Halcyra
