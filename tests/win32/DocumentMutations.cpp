/*
 * Produces malformed variants of seed documents as parser fuzz inputs. A mutator object owns one
 * seeded mt19937, and every random choice draws from it in order, so within one standard library
 * the same seeds, count and seed give the same documents. Each mutation works on the text in
 * place. Some mutations look for joystick, ip or tag markup and return without change when they
 * find none. MutateDocuments picks a seed, applies one or more randomly chosen mutations, and
 * repeats until it has the requested count.
 */
#include "DocumentMutations.h"

#include <algorithm>
#include <random>

namespace {

class CMutator {
public:
    explicit CMutator(std::uint32_t seed) : m_random(seed) {}

    // Draws a uniform index in [0, n). For n of 0 it returns 0 without drawing, so callers can
    // pass the size of an empty text.
    std::size_t Below(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(m_random);
    }
    // Picks an element of a fixed array. The size comes from the array type, so the index can
    // never run past the end.
    template <typename T, std::size_t N> const T& Pick(const T (&items)[N]) {
        return items[Below(N)];
    }

    // Changes between 1 and 4 bytes. XOR with a value from 1 to 255 always changes the byte,
    // though two flips may land on the same one.
    void FlipBytes(std::string& text) {
        for (std::size_t n = 1 + Below(4); n > 0 && !text.empty(); --n)
            text[Below(text.size())] ^= static_cast<char>(1 + Below(255));
    }
    // Keeps a prefix of random length, from empty up to the whole text.
    void Truncate(std::string& text) { text.resize(Below(text.size() + 1)); }
    // Two tags change places (a start tag with an end tag, or two of either).
    void SwapElements(std::string& text) {
        // Each tag is the first '<' at or after a random offset that has a later '>'.
        const std::size_t a = TagAt(text, Below(text.size()));
        const std::size_t b = TagAt(text, Below(text.size()));
        if (a == std::string::npos || b == std::string::npos || a == b)
            return;
        const std::size_t first = std::min(a, b), second = std::max(a, b);
        const std::size_t firstEnd = text.find('>', first) + 1;
        const std::size_t secondEnd = text.find('>', second) + 1;
        // Skips the swap when the first tag's '>' lies past the start of the second, as in "<a
        // <b>", since the two spans would overlap.
        if (firstEnd > second)
            return;
        const std::string tagA = text.substr(first, firstEnd - first);
        const std::string tagB = text.substr(second, secondEnd - second);
        // The later tag is replaced first, so the earlier tag's offset is still valid. For
        // example, "<x>1</x>" gives first 0 and second 4, and becomes "</x>1<x>".
        text.replace(second, tagB.size(), tagA);
        text.replace(first, tagA.size(), tagB);
    }
    // A run of digits becomes a number at or beyond the edges of what converts.
    void HugeNumber(std::string& text) {
        static const char* const kNumbers[] = {"2147483647",
                                               "2147483648",
                                               "-2147483648",
                                               "-2147483649",
                                               "4294967295",
                                               "4294967296",
                                               "99999999999999999999999999999999",
                                               "-0",
                                               "+7",
                                               " 3 ",
                                               "1e9",
                                               "0x10",
                                               "00000000000000000000000000000000000001",
                                               "127"};
        // Finds the first digit at or after a random offset and replaces the whole run. In
        // "<port>80</port>", starting at 0 replaces "80".
        const std::size_t at = text.find_first_of("0123456789", Below(text.size()));
        if (at == std::string::npos)
            return;
        const std::size_t end = text.find_first_not_of("0123456789", at);
        // A run that reaches the end of the text has no following non-digit, so the replacement
        // covers up to the text's end.
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, Pick(kNumbers));
    }
    // The root's content wrapped in groups nested as deep as a stack allows, or deeper.
    void NestDeep(std::string& text) {
        static const std::size_t kDepths[] = {64, 1000, 5000, 20000};
        const std::size_t depth = Pick(kDepths);
        // If "<joystick" is absent, the inner find starts at npos and also returns npos, which the
        // check below catches.
        const std::size_t open = text.find('>', text.find("<joystick"));
        const std::size_t close = text.rfind("</joystick>");
        if (open == std::string::npos || close == std::string::npos || close < open)
            return;
        const bool bScripts = Below(2) != 0;
        const std::string opening = bScripts ? "<g in_tree='1' node_type='5'>"
                                             : "<camera_switch_list in_tree='1' node_type='3'>";
        const std::string closingTag = bScripts ? "</g>" : "</camera_switch_list>";
        std::string openings, closing;
        for (std::size_t i = 0; i < depth; ++i) {
            openings += opening;
            closing += closingTag;
        }
        // The closing tags are inserted first because they come after open; inserting the openings
        // first would move the close offset.
        text.insert(close, closing);
        text.insert(open + 1, openings);
    }
    void LongText(std::string& text) {
        static const std::size_t kLengths[] = {300, 5000, 100000};
        static const char* const kUnits[] = {"a", "\xD0\x96", "&amp;", " ", "<b/>", "%s%n"};
        // The filler goes right after a '>', between markup rather than inside a tag name.
        const std::size_t at = text.find('>', Below(text.size()));
        if (at == std::string::npos)
            return;
        const std::string unit = Pick(kUnits);
        const std::size_t length = Pick(kLengths);
        std::string filler;
        // Whole units are repeated until the length is reached, so the filler may run a little
        // past it. For example, 300 with "&amp;" is exactly 60 units.
        while (filler.size() < length)
            filler += unit;
        text.insert(at + 1, filler);
    }
    void NonAscii(std::string& text) {
        static const char* const kPieces[] = {
            "\xD0\x92\xD0\xBE\xD1\x80\xD0\xBE\xD1\x82\xD0\xB0", // Cyrillic
            "\xF0\x9F\x93\xB7",                                 // outside the BMP
            "\xED\xA0\x80",                                     // a lone surrogate
            "\xFF\xFE",                                         // never UTF-8
            "\xC0\xAF",                                         // overlong
            "\xE2\x80",                                         // cut short
            "\xEF\xBB\xBF",                                     // a byte order mark inside
            "\xEF\xBF\xBF",                                     // U+FFFF
        };
        // The piece may go anywhere, including inside a tag or an existing multibyte sequence.
        text.insert(Below(text.size() + 1), Pick(kPieces));
    }
    void DocumentType(std::string& text) {
        static const char* const kDeclarations[] = {
            "<!DOCTYPE joystick [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;\">"
            "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;\">]>",
            "<!DOCTYPE joystick SYSTEM \"file:///etc/passwd\">",
            "<!DOCTYPE joystick [<!ENTITY x SYSTEM \"http://127.0.0.1:9/x\">]>",
            "<!DOCTYPE joystick>",
        };
        // The declaration goes either at the very start or at a random offset. Half the time,
        // references to its entities are also placed inside the first ip element.
        const std::string declaration = Pick(kDeclarations);
        if (Below(2))
            text.insert(0, declaration);
        else
            text.insert(Below(text.size() + 1), declaration);
        if (Below(2)) {
            const std::size_t at = text.find("<ip>");
            if (at != std::string::npos)
                text.insert(at + 4, "&c;&x;");
        }
    }

    void Mutate(std::string& text) {
        // Eight cases with even odds; the default branch takes value 7, so DocumentType gets one
        // chance in eight.
        switch (Below(8)) {
        case 0:
            FlipBytes(text);
            break;
        case 1:
            Truncate(text);
            break;
        case 2:
            SwapElements(text);
            break;
        case 3:
            HugeNumber(text);
            break;
        case 4:
            NestDeep(text);
            break;
        case 5:
            LongText(text);
            break;
        case 6:
            NonAscii(text);
            break;
        default:
            DocumentType(text);
            break;
        }
    }

private:
    // Returns the offset of a '<' that is followed by a '>' somewhere later, or npos.
    static std::size_t TagAt(const std::string& text, std::size_t from) {
        const std::size_t at = text.find('<', from);
        return at == std::string::npos || text.find('>', at) == std::string::npos
                   ? std::string::npos
                   : at;
    }

    std::mt19937 m_random;
};

} // namespace

std::vector<std::string> MutateDocuments(const std::vector<std::string>& seeds, std::size_t count,
                                         std::uint32_t seed) {
    CMutator mutator(seed);
    std::vector<std::string> documents;
    documents.reserve(count);
    // With no seeds the loop never runs and the result is empty, whatever the count.
    while (documents.size() < count && !seeds.empty()) {
        // One draw in four stacks 2 to 4 mutations (2 + Below(3)); the rest apply a single one.
        std::string text = seeds[mutator.Below(seeds.size())];
        // Mostly one mutation, sometimes a few stacked.
        for (std::size_t n = mutator.Below(4) == 0 ? 2 + mutator.Below(3) : 1; n > 0; --n)
            mutator.Mutate(text);
        documents.push_back(std::move(text));
    }
    return documents;
}
