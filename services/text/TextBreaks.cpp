/*
 * Finds where a line of UTF-32 text may or must start, by running ICU's root-locale line rules
 * over a UTF-16 copy and mapping the boundaries back to character indexes. Each thread makes its
 * iterator on first use and keeps it for later calls; if the rules fail to load, breaks after runs
 * of spaces stand in.
 */
#include "services/text/TextBreaks.h"

#include "host/Log.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace Services::Text {

namespace {

// The thread's static keeps ownership. After a failed load this stays null for the thread's
// lifetime, as the initializer runs once.
icu::BreakIterator* LineIterator() {
    // Creating an iterator loads rule data; one per thread is kept.
    static thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> it(
            icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status)) {
            Host::Log::Error(std::string("TextBreaks: no line break rules (") + u_errorName(status) +
                             "); lines break at spaces only");
            it.reset();
        }
        return it;
    }();
    return iterator.get();
}

std::vector<BreakKind> SpaceBreaks(const std::vector<char32_t>& text) {
    std::vector<BreakKind> kinds(text.size() + 1, BreakKind::None);
    for (size_t i = 1; i < text.size(); ++i)
        if (IsHangingSpace(text[i - 1]) && !IsHangingSpace(text[i])) kinds[i] = BreakKind::Allowed;
    return kinds;
}

} // namespace

bool IsHangingSpace(char32_t c) {
    // The two no-break spaces join words, so they keep their width and give no break.
    return c != 0x00A0 && c != 0x202F && u_isUWhiteSpace(static_cast<UChar32>(c));
}

std::vector<BreakKind> LineBreaks(const std::vector<char32_t>& text) {
    icu::BreakIterator* iterator = LineIterator();
    if (!iterator) return SpaceBreaks(text);
    std::vector<BreakKind> kinds(text.size() + 1, BreakKind::None);
    if (text.empty()) return kinds;

    // ICU counts UTF-16 units; map them back to characters.
    icu::UnicodeString utf16 = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                                             static_cast<int32_t>(text.size()));
    // A character outside the BMP takes two units: U+1F600 followed by 'a' gives {0, 0, 1, 2}, the
    // last entry being the end.
    std::vector<int> toChar(static_cast<size_t>(utf16.length()) + 1, 0);
    for (int32_t unit = 0, index = 0; unit < utf16.length(); ++index) {
        const int32_t next = utf16.moveIndex32(unit, 1);
        for (int32_t k = unit; k < next; ++k)
            toChar[k] = index;
        unit = next;
    }
    toChar[utf16.length()] = static_cast<int>(text.size());

    // The iterator refers to utf16 without copying it, so the string must outlive the loop.
    iterator->setText(utf16);
    for (int32_t b = iterator->next(); b != icu::BreakIterator::DONE; b = iterator->next()) {
        const int at = toChar[b];
        // ICU also reports the end of the text; skipping it keeps the last entry None.
        if (at <= 0 || at >= static_cast<int>(text.size())) continue;
        const int32_t status = iterator->getRuleStatus();
        kinds[at] = status >= UBRK_LINE_HARD && status < UBRK_LINE_HARD_LIMIT ? BreakKind::Mandatory
                                                                              : BreakKind::Allowed;
    }
    return kinds;
}

} // namespace Services::Text
