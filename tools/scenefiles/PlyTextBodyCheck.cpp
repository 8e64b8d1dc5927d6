// A text PLY body as Assimp's reader walks it. Each element line is read
// property by property from the front of the line vector; past the last
// value of a line the reader steps over its line feed into the bytes that
// earlier lines left there. A list's count sizes an array before any of its
// values is read, so a count the file cannot fill is refused here, as is a
// walk that would go over the same bytes far more often than a file of this
// size needs. Where the reader would throw (a word that is no number where
// it wants a real one), its read fails by itself and the walk stops.
#include <cstdint>

#include "InputChecks.h"
#include "PlyBodyChecks.h"

namespace scenefiles::ply {

namespace {

// The reader's 64-bit digits: on an overflow it answers without moving.
void Digits64(Cursor& w) {
    std::uint64_t value = 0;
    std::size_t at = w.at;
    for (char c = w.line.At(at); IsDigit(c); c = w.line.At(++at)) {
        const std::uint64_t next = value * 10 + std::uint64_t(c - '0');
        if (next < value) return;
        value = next;
    }
    w.at = at;
}

// Past a real number as the reader reads one; false where it throws.
bool SkipReal(Cursor& w) {
    if (w[0] == '-' || w[0] == '+') ++w.at;
    if (LowerIs(w, 0, "nan")) {
        w.at += 3;
        return true;
    }
    if (LowerIs(w, 0, "inf")) {
        w.at += 3;
        if (LowerIs(w, 0, "inity")) w.at += 5;
        return true;
    }
    const bool point = w[0] == '.' || w[0] == ',';
    if (!IsDigit(w[0]) && !(point && IsDigit(w[1]))) return false;
    if (!point) Digits64(w);
    if ((w[0] == '.' || w[0] == ',') && IsDigit(w[1])) {
        ++w.at;
        while (IsDigit(w[0])) ++w.at; // a fraction of any length: the reader keeps 15 digits
    } else if (w[0] == '.') {
        ++w.at;
    }
    if (w[0] == 'e' || w[0] == 'E') {
        ++w.at;
        if (w[0] == '-' || w[0] == '+') ++w.at;
        if (!IsDigit(w[0])) return false;
        Digits64(w);
    }
    return true;
}

enum class Step { Read, Throws, CannotNegate, ListTooLong };

// One value of a type: a count in `value` for the integer types.
Step Value(Cursor& w, Type type, std::uint32_t& value) {
    value = 0;
    switch (type) {
    case Type::UChar:
    case Type::UShort:
    case Type::UInt: value = Digits(w); return Step::Read;
    case Type::Char:
    case Type::Short:
    case Type::Int: {
        const bool negative = w[0] == '-';
        if (negative || w[0] == '+') ++w.at;
        const std::uint32_t magnitude = Digits(w);
        // The reader negates the value as an int: one magnitude has no negative.
        if (negative && magnitude == 0x80000000u) return Step::CannotNegate;
        value = negative ? 0u - magnitude : magnitude;
        return Step::Read;
    }
    case Type::Float:
    case Type::Double: return SkipReal(w) ? Step::Read : Step::Throws;
    case Type::None: break;
    }
    return Step::Read;
}

struct Tally {
    std::uintmax_t listValues = 0; // the list entries the reader allocates
    std::uintmax_t walked = 0;     // bytes stepped over and list entries read
};

std::uintmax_t PlusTimes(std::uintmax_t total, std::uintmax_t times, std::uintmax_t each) {
    if (each != 0 && times > (UINTMAX_MAX - total) / each) return UINTMAX_MAX;
    return total + times * each;
}

// One element line, as the reader reads an element instance. A list's count
// is judged before the reader would size its array.
Step WalkInstance(const LineVector& line, const Element& element, std::uintmax_t listBound, Tally& tally) {
    Cursor w{line};
    std::uint32_t value = 0;
    for (const Property& property : element.properties) {
        while (IsBlank(w[0])) ++w.at;
        if (IsAssimpLineEnd(w[0])) continue;
        if (!property.list) {
            if (const Step step = Value(w, property.value, value); step != Step::Read) return step;
        } else {
            if (const Step step = Value(w, property.count, value); step != Step::Read) return step;
            tally.listValues += value;
            tally.walked += value;
            if (tally.listValues > listBound) return Step::ListTooLong;
            bool cut = false; // the line ends before the list: the reader leaves the pointer there
            for (std::uint32_t i = 0; i < value; ++i) {
                while (IsBlank(w[0])) ++w.at;
                cut = IsAssimpLineEnd(w[0]);
                if (cut) break;
                std::uint32_t entry = 0;
                if (const Step step = Value(w, property.value, entry); step != Step::Read) return step;
            }
            if (cut) continue;
        }
        while (IsBlank(w[0]) || w[0] == '\r' || w[0] == '\n') ++w.at;
    }
    tally.walked += w.at;
    return Step::Read;
}

} // namespace

std::string CheckTextBody(LineStream& stream, LineVector& line, const Header& header) {
    const std::uintmax_t size = stream.FileSize();
    const std::uintmax_t listBound = size; // a list value takes a byte at least
    const std::uintmax_t walkBound = 4 * size + (1 << 16);
    const std::string listTooLong =
        "the lists of the PLY file ask for more values than it holds (" + std::to_string(size) + " bytes)";
    Tally tally;
    for (const Element& element : header.elements) {
        if (element.kind == Kind::Other || element.properties.empty()) {
            for (std::uint32_t i = 0; i < element.occurrences; ++i) {
                const std::uintmax_t before = line.Version();
                PassLine(line);
                if (!stream.NextLine(line) && line.Version() == before) break; // nothing changes any more
            }
            continue;
        }
        for (std::uint32_t i = 0; i < element.occurrences; ++i) {
            const Tally before = tally;
            const std::uintmax_t version = line.Version();
            switch (WalkInstance(line, element, listBound, tally)) {
            case Step::Read: break;
            case Step::Throws: return ""; // the reader fails there by itself
            case Step::CannotNegate: return "the PLY file holds an integer its reader cannot negate";
            case Step::ListTooLong: return listTooLong;
            }
            if (!stream.NextLine(line) && line.Version() == version) {
                // The file has ended and the vector stays as it is: each line
                // left is this one again.
                const std::uintmax_t rest = element.occurrences - i - 1;
                tally.listValues = PlusTimes(tally.listValues, rest, tally.listValues - before.listValues);
                tally.walked = PlusTimes(tally.walked, rest, tally.walked - before.walked);
                if (tally.listValues > listBound) return listTooLong;
                break;
            }
            if (tally.walked > walkBound) break;
        }
        if (tally.walked > walkBound)
            return "the PLY body has lines too short for their elements, which its reader walks over and over";
    }
    return "";
}

} // namespace scenefiles::ply
