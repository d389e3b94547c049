/*
 * Lays out a Firebird message buffer from its metadata (per-field type, scale, charset, data and
 * null-indicator offsets). It writes program Values into that buffer, converting each to the
 * field's type with range and rounding checks, and reads fields back into Values. layOut must run
 * before any write or read, and widenText re-runs it with one field made a wider VARCHAR while
 * carrying over every other field's bytes. accepts predicts, without writing, whether a text or
 * integer value fits its field.
 */
#include "db/Message.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <limits>
#include <stdexcept>

#include "common/ConversionError.h"
#include "common/DecimalText.h"

namespace tce::db {

namespace {

// Text fields in this charset are read as raw bytes with their trailing blanks kept.
constexpr unsigned CharsetOctets = 1;

// Multiplies 10 together exponent times; an exponent of 0 or less gives 1.
std::int64_t powerOfTen(int exponent) {
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i) result *= 10;
    return result;
}

[[noreturn]] void numericOverflow() {
    // Raised as a DbError with SQLCODE -802 and isc_arith_except, so it carries codes like an
    // error the database reports.
    throw DbError("arithmetic exception, numeric overflow, or string truncation\n-numeric value is out of range",
                  -802, isc_arith_except);
}

// Moves a fixed-point number from `from` to `to` decimals, rounding half away from zero.
std::int64_t rescale(std::int64_t raw, int from, int to) {
    if (to >= from) {
        const std::int64_t factor = powerOfTen(to - from);
        // Checks before multiplying so that the product cannot overflow.
        if (raw > std::numeric_limits<std::int64_t>::max() / factor ||
            raw < std::numeric_limits<std::int64_t>::min() / factor) {
            numericOverflow();
        }
        return raw * factor;
    }
    const std::int64_t divisor = powerOfTen(from - to);
    const std::int64_t half = divisor / 2;
    // Rounds half away from zero on the magnitude. From 4 to 2 decimals, 12345 gives (12345 + 50)
    // / 100 = 123 and -12355 gives -124.
    return raw >= 0 ? (raw + half) / divisor : -((-raw + half) / divisor);
}

std::string_view trimmedBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The raw integer of a SMALLINT/INTEGER/BIGINT/NUMERIC field with `decimals` decimals.
std::int64_t scaledIntegerOf(const Value& value, int decimals) {
    if (value.isInteger()) return rescale(value.asInteger(), 0, decimals);
    // Money values are read as integers scaled to 4 decimals.
    if (value.isMoney()) return rescale(value.asMoney().scaled(), 4, decimals);
    if (value.isDouble()) {
        const double scaled = value.asDouble() * static_cast<double>(powerOfTen(decimals));
        // The bound keeps the scaled value inside int64 before llround, and NaN or infinity also
        // count as overflow.
        if (!std::isfinite(scaled) || std::fabs(scaled) >= 9.2e18) numericOverflow();
        return std::llround(scaled);
    }
    if (value.isText()) return scaledIntegerFromText(value.textView(), decimals);
    // Kinds not tested above go through asMoney, which may throw for a value that is no number.
    return rescale(value.asMoney().scaled(), 4, decimals);
}

// Whether `value` has no digit beyond `decimals` decimals, so that storing it there rounds nothing
// ("12,5" in an INTEGER would become 13).
bool exactAt(const Value& value, int decimals) {
    // Money 12.5 is scaled 125000; at 0 decimals 125000 % 10000 = 5000, so the value is not exact.
    if (value.isMoney()) return decimals >= 4 || value.asMoney().scaled() % powerOfTen(4 - decimals) == 0;
    if (value.isDouble()) {
        const double scaled = value.asDouble() * static_cast<double>(powerOfTen(decimals));
        return std::isfinite(scaled) && scaled == std::nearbyint(scaled);
    }
    // Text counts as exact when parsing it at these decimals needed no rounding.
    if (value.isText()) return !parseScaledDecimal(value.textView(), decimals).rounded;
    // Integers and all other kinds count as exact.
    return true;
}

// Whether a SMALLINT, INTEGER or BIGINT field of `type` holds the raw integer.
bool inRange(unsigned type, std::int64_t raw) {
    switch (type) {
    case SQL_SHORT: return raw >= std::numeric_limits<std::int16_t>::min() && raw <= std::numeric_limits<std::int16_t>::max();
    case SQL_LONG: return raw >= std::numeric_limits<std::int32_t>::min() && raw <= std::numeric_limits<std::int32_t>::max();
    // Only SMALLINT and INTEGER are narrower; every other type takes any int64.
    default: return true;
    }
}

void checkRange(unsigned type, std::int64_t raw) {
    if (!inRange(type, raw)) numericOverflow();
}

// memcpy reads and writes the buffer regardless of the alignment of the field offsets.
template <class T> void store(unsigned char* at, T value) { std::memcpy(at, &value, sizeof value); }
template <class T> T load(const unsigned char* at) {
    T value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::string withoutTrailingBlanks(const char* data, std::size_t length) {
    while (length > 0 && data[length - 1] == ' ') --length;
    return std::string(data, length);
}

} // namespace

Message::Message(Status& status, Firebird::IMessageMetadata* metadata) {
    // Takes over the metadata reference, which is released once the layout drops it.
    layOut(status, InterfaceRef<Firebird::IMessageMetadata>(metadata));
}

void Message::layOut(Status& status, InterfaceRef<Firebird::IMessageMetadata> metadata) {
    status.check();  // the call that gave the metadata failed
    const unsigned count = metadata->getCount(status.get());
    std::vector<MessageField> fields(count);
    for (unsigned i = 0; i < count; ++i) {
        MessageField& f = fields[i];
        // Clearing the low bit, the nullable flag, leaves the base SQL type that every switch in
        // this file compares against.
        f.type = metadata->getType(status.get(), i) & ~1u;
        f.subType = metadata->getSubType(status.get(), i);
        f.length = metadata->getLength(status.get(), i);
        f.scale = metadata->getScale(status.get(), i);
        f.charset = metadata->getCharSet(status.get(), i);
        f.offset = metadata->getOffset(status.get(), i);
        f.nullOffset = metadata->getNullOffset(status.get(), i);
    }
    const unsigned length = metadata->getMessageLength(status.get());
    // Fields and buffer are replaced only after this check, so a failed metadata call leaves the
    // previous layout in place.
    status.check();
    metadata_ = std::move(metadata);
    fields_ = std::move(fields);
    // The buffer is zero-filled, so every null indicator starts at 0, meaning not null.
    buffer_.assign(length, 0);
}

void Message::setNull(std::size_t i, bool isNull) {
    // -1 marks NULL and 0 marks a value.
    store<std::int16_t>(buffer_.data() + fields_[i].nullOffset, isNull ? -1 : 0);
}

void Message::write(Status& status, std::size_t i, const Value& value, const TextCodec& codec,
                    std::string* blobText) {
    const MessageField& f = fields_[i];
    // Blank text bound to a number, date or boolean field is sent as NULL: "  " into an INTEGER
    // gives NULL.
    const bool blankForNonText = value.isText() && f.type != SQL_TEXT && f.type != SQL_VARYING &&
                                 f.type != SQL_BLOB && trimmedBlanks(value.textView()).empty();
    if (value.isNull() || blankForNonText || f.type == SQL_NULL) {
        setNull(i, true);
        return;
    }
    unsigned char* at = buffer_.data() + f.offset;
    switch (f.type) {
    case SQL_SHORT: {
        // The field scale is negative decimals, so NUMERIC(9,2) has scale -2 and takes its raw
        // integer at 2 decimals.
        const std::int64_t raw = scaledIntegerOf(value, -f.scale);
        // The range is checked before the narrowing cast, which would otherwise wrap silently.
        checkRange(f.type, raw);
        store(at, static_cast<std::int16_t>(raw));
        break;
    }
    case SQL_LONG: {
        const std::int64_t raw = scaledIntegerOf(value, -f.scale);
        checkRange(f.type, raw);
        store(at, static_cast<std::int32_t>(raw));
        break;
    }
    // BIGINT needs no check here, because rescale and the double bound already keep the value
    // within int64.
    case SQL_INT64: store(at, scaledIntegerOf(value, -f.scale)); break;
    case SQL_FLOAT: store(at, static_cast<float>(value.asDouble())); break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: store(at, value.asDouble()); break;
    case SQL_TYPE_DATE: store<ISC_DATE>(at, value.asDate().firebirdDayNumber()); break;
    case SQL_TIMESTAMP: {
        const Timestamp ts = value.asTimestamp();
        store<ISC_DATE>(at, ts.date.firebirdDayNumber());
        // The time of day follows the date inside the same field.
        store<ISC_TIME>(at + sizeof(ISC_DATE), static_cast<ISC_TIME>(ts.fractionsOfDay));
        break;
    }
    case SQL_TYPE_TIME: store<ISC_TIME>(at, static_cast<ISC_TIME>(value.asTimestamp().fractionsOfDay)); break;
    case SQL_BOOLEAN: {
        const std::string text = value.isText() ? value.asText() : std::string();
        // Only the texts "true", "TRUE", "1" and "S" are true; any other text is false. Non-text
        // values are true when nonzero.
        const bool truth = value.isText() ? (text == "true" || text == "TRUE" || text == "1" || text == "S")
                                          : value.asInteger() != 0;
        store<unsigned char>(at, truth ? 1 : 0);
        break;
    }
    case SQL_TEXT:
    // The text is converted to the field's charset first, so writeText measures database bytes.
    case SQL_VARYING: writeText(status, i, codec.toDatabase(value.asText(), f.charset)); break;
    case SQL_BLOB:
        if (!blobText) throw std::logic_error("a BLOB parameter needs a transaction");
        *blobText = f.subType == 1 ? codec.toDatabase(value.asText(), f.charset) : value.asText();
        break;
    default:
        throw std::logic_error("unsupported parameter type " + std::to_string(f.type));
    }
    // Also runs for BLOB, so the field is marked non-null before its id is stored.
    setNull(i, false);
}

bool Message::accepts(std::size_t i, const Value& value, const TextCodec& codec) const {
    const MessageField& f = fields_[i];
    if (value.isNull()) return true;
    switch (f.type) {
    case SQL_TEXT:
    case SQL_VARYING: {
        std::string text = value.asText();
        text.erase(text.find_last_not_of(' ') + 1);  // blanks may go, as writeText lets them
        // Compares characters, not bytes, against the number of characters the field length holds
        // in its charset.
        return codec.lengthOf(text, f.charset) <= TextCodec::charactersIn(f.length, f.charset);
    }
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        try {
            // Both the range and the lack of rounding must hold: "12,5" for an INTEGER fails
            // exactness.
            return inRange(f.type, scaledIntegerOf(value, -f.scale)) && exactAt(value, -f.scale);
        } catch (const ConversionError&) {
            return false;  // no number
        } catch (const DbError&) {
            return false;  // beyond a BIGINT
        }
    // Other types are not checked here; write may still throw for them.
    default: return true;
    }
}

void Message::writeText(Status& status, std::size_t i, const std::string& bytes) {
    std::size_t length = bytes.size();
    if (length > fields_[i].length) {
        while (length > fields_[i].length && bytes[length - 1] == ' ') --length;  // blanks may go
        // Still too long, so the field is widened. That re-lays out fields_ and buffer_, which is
        // why f is taken only afterwards.
        if (length > fields_[i].length) widenText(status, i, static_cast<unsigned>(length));
    }
    const MessageField& f = fields_[i];
    unsigned char* at = buffer_.data() + f.offset;
    if (f.type == SQL_TEXT) {
        std::memcpy(at, bytes.data(), length);
        // CHAR is padded with blanks to its full length.
        std::memset(at + length, ' ', f.length - length);
    } else {
        // VARCHAR data follows a 2-byte length.
        store(at, static_cast<std::uint16_t>(length));
        std::memcpy(at + sizeof(std::uint16_t), bytes.data(), length);
    }
}

void Message::widenText(Status& status, std::size_t i, unsigned length) {
    InterfaceRef<Firebird::IMetadataBuilder> builder(metadata_->getBuilder(status.get()));
    status.check();
    // The new length is the larger of the needed length and twice the old one, capped at 32765. An
    // old length of 10 gives 25 when 25 is needed and 20 when 15 is needed.
    const unsigned newLength = std::min<unsigned>(std::max(length, fields_[i].length * 2), 32765);
    // The field becomes a nullable VARCHAR.
    builder->setType(status.get(), static_cast<unsigned>(i), SQL_VARYING | 1);
    builder->setLength(status.get(), static_cast<unsigned>(i), newLength);
    InterfaceRef<Firebird::IMessageMetadata> widened(builder->getMetadata(status.get()));
    status.check();

    const std::vector<MessageField> oldFields = fields_;
    const std::vector<unsigned char> oldBuffer = buffer_;
    layOut(status, std::move(widened));
    // Every field's null indicator is carried over. Every field's data is carried over except
    // field i's, which writeText fills next.
    for (std::size_t k = 0; k < fields_.size(); ++k) {
        std::memcpy(buffer_.data() + fields_[k].nullOffset, oldBuffer.data() + oldFields[k].nullOffset,
                    sizeof(std::int16_t));
        if (k == i) continue;
        // VARCHAR data includes its 2-byte length prefix.
        const unsigned size = oldFields[k].type == SQL_VARYING ? oldFields[k].length + 2 : oldFields[k].length;
        std::memcpy(buffer_.data() + fields_[k].offset, oldBuffer.data() + oldFields[k].offset, size);
    }
    // Raised after the relayout, so the message keeps the widened layout even when the text is
    // still too long.
    if (newLength < length) numericOverflow();
}

void Message::setBlobId(std::size_t i, const ISC_QUAD& id) {
    store(buffer_.data() + fields_[i].offset, id);
    setNull(i, false);
}

ColumnKind Message::kindOf(std::size_t i) const {
    const MessageField& f = fields_[i];
    switch (f.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (f.scale == 0) return ColumnKind::Integer;
        // Up to 4 decimals read as Money; more decimals read as Double. NUMERIC(18,2) gives Money,
        // and scale -6 gives Double.
        return f.scale >= -4 ? ColumnKind::Money : ColumnKind::Double;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return ColumnKind::Double;
    case SQL_TYPE_DATE: return ColumnKind::Date;
    case SQL_TYPE_TIME: return ColumnKind::Time;
    case SQL_TIMESTAMP: return ColumnKind::Timestamp;
    case SQL_TEXT:
    case SQL_VARYING: return ColumnKind::Text;
    case SQL_BLOB: return ColumnKind::Blob;
    case SQL_BOOLEAN: return ColumnKind::Boolean;
    default: return ColumnKind::Other;
    }
}

Value Message::read(std::size_t i, const TextCodec& codec, const BlobReader& readBlob) const {
    const MessageField& f = fields_[i];
    // A nonzero null indicator reads as a NULL Value.
    if (load<std::int16_t>(buffer_.data() + f.nullOffset) != 0) return Value();
    const unsigned char* at = buffer_.data() + f.offset;
    auto number = [&](std::int64_t raw) -> Value {
        if (f.scale == 0) return Value(raw);
        // Scale -2 raw 12345 becomes money scaled to 4 decimals: 1234500.
        if (f.scale >= -4) return Value(Money::fromScaled(rescale(raw, -f.scale, 4)));
        return Value(static_cast<double>(raw) / static_cast<double>(powerOfTen(-f.scale)));
    };
    switch (f.type) {
    case SQL_SHORT: return number(load<std::int16_t>(at));
    case SQL_LONG: return number(load<std::int32_t>(at));
    case SQL_INT64: return number(load<std::int64_t>(at));
    case SQL_FLOAT: return Value(static_cast<double>(load<float>(at)));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Value(load<double>(at));
    case SQL_TYPE_DATE: return Value(Date::fromFirebirdDayNumber(load<ISC_DATE>(at)));
    case SQL_TIMESTAMP:
        return Value(Timestamp{Date::fromFirebirdDayNumber(load<ISC_DATE>(at)),
                               static_cast<int>(load<ISC_TIME>(at + sizeof(ISC_DATE)))});
    // A TIME field reads as a Timestamp with a default Date.
    case SQL_TYPE_TIME: return Value(Timestamp{Date(), static_cast<int>(load<ISC_TIME>(at))});
    // BOOLEAN reads as the integer 0 or 1.
    case SQL_BOOLEAN: return Value(static_cast<std::int64_t>(load<unsigned char>(at) != 0));
    case SQL_TEXT: {
        const auto* data = reinterpret_cast<const char*>(at);
        if (f.charset == CharsetOctets) return Value(std::string(data, f.length));
        return Value(codec.fromDatabase(withoutTrailingBlanks(data, f.length), f.charset));
    }
    case SQL_VARYING: {
        const auto length = load<std::uint16_t>(at);
        return Value(codec.fromDatabase(std::string_view(reinterpret_cast<const char*>(at) + 2, length), f.charset));
    }
    case SQL_BLOB: {
        // readBlob fetches the content by the blob id stored in the field. Subtype 1 is decoded by
        // charset; other subtypes stay raw bytes.
        const std::string bytes = readBlob(load<ISC_QUAD>(at));
        return Value(f.subType == 1 ? codec.fromDatabase(bytes, f.charset) : bytes);
    }
    default:
        throw std::logic_error("unsupported column type " + std::to_string(f.type));
    }
}

} // namespace tce::db
