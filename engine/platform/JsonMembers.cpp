/*
 * Reads the members of one top-level JSON object and keeps what it can when the text is damaged.
 * ReadJsonMembers drives the Scanner, which finds where each name and value ends; Decode then
 * parses those slices separately, so a bad value spoils its own member and not the others. When
 * scanning cannot go on, Stopped records the reason beside the members read so far.
 * LenientJsonString works apart from this, turning the raw text of a string, even a broken or cut
 * one, into readable text.
 */
#include "engine/platform/JsonMembers.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

#include "engine/platform/ValidUtf8.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Walks the text; every Scan returns the end of what it read, or nothing when the text
// ends first or a character cannot stand where it is (`stop` tells which).
class Scanner {
public:
    // Keeps only a view, so the text must outlive the scanner.
    explicit Scanner(std::string_view text) : text_(text) {}

    std::size_t SkipSpace(std::size_t at) const {
        while (at < text_.size() && IsSpace(text_[at])) ++at;
        return at;
    }

    // AT is the opening quote. A backslash skips the character after it, so the six characters
    // "a\"b" end at 6, not at the escaped quote. Whether the escape is valid is left to the
    // decoder.
    std::optional<std::size_t> ScanString(std::size_t at) {
        for (std::size_t i = at + 1; i < text_.size(); ++i) {
            if (text_[i] == '\\')
                ++i;
            else if (text_[i] == '"')
                return i + 1;
        }
        return CutOff();
    }

    // AT must lie inside the text; ReadJsonMembers checks that before calling.
    std::optional<std::size_t> ScanValue(std::size_t at) {
        const char c = text_[at];
        if (c == '"') return ScanString(at);
        if (c == '{' || c == '[') return ScanContainer(at);
        // Numbers and literals are delimited loosely and judged by the decoder, so "01" or
        // "tru" cost their member only.
        if (c == '-' || IsDigit(c)) return Run(at, [](char k) { return IsDigit(k) || IsNumberMark(k); });
        if (IsLetter(c)) return Run(at, IsLetter);
        return Unexpected(at);
    }

    bool cutOff() const { return cutOff_; }
    std::size_t stoppedAt() const { return stoppedAt_; }

private:
    static bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsNumberMark(char c) { return c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

    template <class Accept>
    std::size_t Run(std::size_t at, Accept accept) const {
        // The caller has already accepted the character at AT, so a run is at least one character
        // long.
        std::size_t end = at + 1;
        while (end < text_.size() && accept(text_[end])) ++end;
        return end;
    }

    // Matches brackets with a stack of its own instead of recursing.
    std::optional<std::size_t> ScanContainer(std::size_t at) {
        // The closing brackets still owed, innermost last: {"a":[1]} grows it to } and then }],
        // and shrinks it back to empty at the final bracket.
        std::string closers;
        for (std::size_t i = at; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '"') {
                const auto end = ScanString(i);
                if (!end) return std::nullopt;
                // ScanString returns one past the closing quote and the loop adds one again.
                // Jumping over strings keeps brackets inside them off the stack.
                i = *end - 1;
            } else if (c == '{' || c == '[') {
                closers.push_back(c == '{' ? '}' : ']');
            } else if (c == '}' || c == ']') {
                // The stack is not empty here: the first character pushed a closer, and the
                // function returns as soon as the last one is popped. Only bracket pairing is
                // checked, not commas or colons.
                if (closers.back() != c) return Unexpected(i);
                closers.pop_back();
                if (closers.empty()) return i + 1;
            }
        }
        return CutOff();
    }

    std::optional<std::size_t> CutOff() {
        cutOff_ = true;
        stoppedAt_ = text_.size();
        return std::nullopt;
    }
    std::optional<std::size_t> Unexpected(std::size_t at) {
        stoppedAt_ = at;
        return std::nullopt;
    }

    std::string_view text_;
    bool cutOff_ = false;
    std::size_t stoppedAt_ = 0;
};

bool IsScalar(std::string_view raw) {
    // RAW must not be empty, as front() needs a character; scanned values have at least one.
    return raw.front() != '{' && raw.front() != '[';
}
bool SelfDelimited(char first) {
    return first == '"' || first == '{' || first == '[';
}

JsonMember Decode(std::string_view name, std::string_view raw) {
    JsonMember member;
    // With exceptions off, a failed parse gives a discarded value instead of throwing. A name that
    // does not parse, such as one holding the escape \q, is kept as written, quotes included, with
    // nameRead false.
    const Json decodedName = Json::parse(name, nullptr, false);
    member.nameRead = decodedName.is_string();
    member.name = member.nameRead ? decodedName.get<std::string>() : std::string(name);
    member.raw = raw;
    // Arrays and objects are not parsed here; their text is only in raw.
    if (IsScalar(raw)) member.value = Json::parse(raw, nullptr, false);
    return member;
}

// The members read so far, and why reading ended at AT.
JsonMembers Stopped(JsonMembers read, const Scanner& scanner, std::size_t at, std::size_t size) {
    // Reaching the end counts as cut off even when no scan failed: {"a" stops at 4 of 4 bytes,
    // giving "is cut off after byte 4". Otherwise the zero-based position is reported counting
    // from 1.
    if (scanner.cutOff() || at >= size) {
        read.shape = JsonMembers::Shape::CutOff;
        read.flaw = fmt::format("is cut off after byte {}", size);
    } else {
        read.shape = JsonMembers::Shape::Malformed;
        read.flaw = fmt::format("has an unexpected character at byte {}", at + 1);
    }
    return read;
}

std::optional<unsigned> HexQuad(std::string_view raw, std::size_t at) {
    if (at + 4 > raw.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = raw[i];
        const int digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        // Each digit shifts the earlier ones up by four bits: 00e9 runs through 0, 0, 14 and ends
        // at 14 * 16 + 9 = 233.
        value = value * 16 + static_cast<unsigned>(digit);
    }
    return value;
}

// CODE must not be a surrogate; AppendEscape replaces or combines those first. As an example,
// 0x20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

constexpr unsigned kReplacement = 0xFFFD;

// The escape at RAW[AT] (a backslash) appended to OUT; returns where the text goes on.
std::size_t AppendEscape(std::string& out, std::string_view raw, std::size_t at) {
    if (at + 1 >= raw.size()) return raw.size();  // cut off right after the backslash
    const char kind = raw[at + 1];
    // The two strings are matched by index, so their order must stay the same: n in the first
    // stands where the newline stands in the second.
    const char* simple = "\"\\/bfnrt";
    const char* plain = "\"\\/\b\f\n\r\t";
    for (int i = 0; simple[i]; ++i)
        if (kind == simple[i]) {
            out.push_back(plain[i]);
            return at + 2;
        }
    if (kind != 'u') {
        AppendUtf8(out, kReplacement);
        return at + 2;
    }
    const auto high = HexQuad(raw, at + 2);
    if (!high) {
        AppendUtf8(out, kReplacement);
        return at + 2;
    }
    // HexQuad succeeded, so AT + 6 is at most the size and substr cannot throw.
    if (*high >= 0xD800 && *high <= 0xDBFF && raw.substr(at + 6, 2) == "\\u") {
        const auto low = HexQuad(raw, at + 8);
        if (low && *low >= 0xDC00 && *low <= 0xDFFF) {
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((*high - 0xD800) << 10) + (*low - 0xDC00));
            return at + 12;
        }
    }
    // A surrogate without its partner becomes the replacement character. Only its own six
    // characters are consumed, so an escape after it is still decoded by itself.
    AppendUtf8(out, *high >= 0xD800 && *high <= 0xDFFF ? kReplacement : *high);
    return at + 6;
}

}  // namespace

std::string LenientJsonString(std::string_view raw) {
    std::string out;
    // The opening quote is optional, and the loop below also ends without a closing one.
    std::size_t i = raw.starts_with('"') ? 1 : 0;
    std::size_t run = i;  // start of the bytes copied as they are
    while (i < raw.size() && raw[i] != '"') {
        if (raw[i] != '\\') {
            ++i;
            continue;
        }
        // Copies the plain bytes before the escape in one piece; the next run starts where
        // AppendEscape left off.
        out.append(raw.substr(run, i - run));
        i = AppendEscape(out, raw, i);
        run = i;
    }
    out.append(raw.substr(run, std::min(i, raw.size()) - run));
    bool changed = false;
    // A cut may fall inside a multi-byte character, so the bytes need this last pass.
    return ToValidUtf8(out, changed);
}

JsonMembers ReadJsonMembers(std::string_view text) {
    JsonMembers read;
    Scanner scanner(text);
    // A byte order mark, which some editors put first, is not part of the text.
    std::size_t at = scanner.SkipSpace(text.starts_with("\xEF\xBB\xBF") ? 3 : 0);
    if (at == text.size()) {
        read.shape = JsonMembers::Shape::Empty;
        read.flaw = "is empty";
        return read;
    }
    if (text[at] != '{') {
        read.shape = JsonMembers::Shape::NotAnObject;
        read.flaw = "is not a JSON object";
        return read;
    }
    at = scanner.SkipSpace(at + 1);
    // An empty object is settled before the loop, so inside it a } where a name should start, as
    // in {"a":1,}, counts as malformed.
    bool closed = at < text.size() && text[at] == '}';
    if (closed) ++at;
    while (!closed) {
        if (at >= text.size() || text[at] != '"') return Stopped(std::move(read), scanner, at, text.size());
        const std::size_t nameAt = at;
        const auto nameEnd = scanner.ScanString(at);
        if (!nameEnd) return Stopped(std::move(read), scanner, scanner.stoppedAt(), text.size());
        at = scanner.SkipSpace(*nameEnd);
        if (at >= text.size() || text[at] != ':') return Stopped(std::move(read), scanner, at, text.size());
        at = scanner.SkipSpace(at + 1);
        if (at >= text.size()) return Stopped(std::move(read), scanner, at, text.size());
        const std::size_t valueAt = at;
        const auto valueEnd = scanner.ScanValue(at);
        if (!valueEnd) {
            if (scanner.cutOff() && text[valueAt] == '"') {
                // A string value that runs into the end is kept apart from the finished members,
                // with its raw text up to the end, which LenientJsonString can read. Its value is
                // marked discarded so that it does not pass for a whole one.
                read.cutString = Decode(text.substr(nameAt, *nameEnd - nameAt), text.substr(valueAt));
                read.cutString->value = Json(Json::value_t::discarded);
            }
            return Stopped(std::move(read), scanner, scanner.stoppedAt(), text.size());
        }
        at = scanner.SkipSpace(*valueEnd);
        const bool ended = at < text.size() && (text[at] == ',' || text[at] == '}');
        // A number or literal cut short still looks whole; a string, array or object shows its end.
        if (ended || SelfDelimited(text[valueAt]))
            read.members.push_back(
                Decode(text.substr(nameAt, *nameEnd - nameAt), text.substr(valueAt, *valueEnd - valueAt)));
        // By now {"a":"x" has kept its member, while {"a":1 has dropped it, since more digits
        // could have followed.
        if (!ended) return Stopped(std::move(read), scanner, at, text.size());
        // After a comma the loop goes round and demands another name; after the brace, AT moves on
        // to whatever trails the object.
        closed = text[at] == '}';
        at = scanner.SkipSpace(at + 1);
    }
    at = scanner.SkipSpace(at);
    if (at < text.size()) {
        read.shape = JsonMembers::Shape::TrailingBytes;
        // The members stay usable; only the shape and flaw report the rest. For {} x the count is
        // 4 - 3 = 1, hence the singular.
        const std::size_t extra = text.size() - at;
        read.flaw =
            fmt::format("has {} {} after the end of its object", extra, extra == 1 ? "byte" : "bytes");
    }
    return read;
}

}  // namespace engine
