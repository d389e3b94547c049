#pragma once
#include <firebird/Interface.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "db/ColumnInfo.h"
#include "db/InterfaceRef.h"
#include "db/Status.h"
#include "db/TextCodec.h"
#include "db/Value.h"

namespace tce::db {

// One field of a Firebird message: its type as the metadata describes it and where its data
// and its null indicator lie in the buffer.
struct MessageField {
    unsigned type = 0;      // SQL_* without the nullable bit
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charset = 0;
    unsigned offset = 0;
    unsigned nullOffset = 0;
};

// The buffer of an input or output message, laid out by its metadata. Values are written in
// the type the field asks for (converted as needed) and read back as Values.
class Message {
public:
    Message() = default;
    // Takes over the reference to `metadata` (released also when the lay-out fails).
    Message(Status& status, Firebird::IMessageMetadata* metadata);

    std::size_t size() const { return fields_.size(); }
    const MessageField& field(std::size_t i) const { return fields_[i]; }
    Firebird::IMessageMetadata* metadata() const { return metadata_.get(); }
    unsigned char* buffer() { return buffer_.data(); }

    // Writes a parameter. Text for a BLOB field is returned through `blobText` (the blob must be
    // created in the transaction that runs the statement; see setBlobId).
    void write(Status& status, std::size_t i, const Value& value, const TextCodec& codec,
               std::string* blobText = nullptr);
    void setBlobId(std::size_t i, const ISC_QUAD& id);
    // Whether field `i`, as described, holds `value` whole: a text no longer than the field as the
    // server measures it (trailing blanks aside), a number within its range with no digit beyond
    // the decimals the field keeps (12,5 is no INTEGER: it would be rounded); NULL and blanks
    // always. Only text and whole-number fields are judged; any other takes the value.
    bool accepts(std::size_t i, const Value& value, const TextCodec& codec) const;

    using BlobReader = std::function<std::string(const ISC_QUAD&)>;
    Value read(std::size_t i, const TextCodec& codec, const BlobReader& readBlob) const;

    // The kind of value a field reads as.
    ColumnKind kindOf(std::size_t i) const;

private:
    void setNull(std::size_t i, bool isNull);
    void writeText(Status& status, std::size_t i, const std::string& bytes);
    // Makes a text field a VARCHAR of at least `length` bytes (a parameter text longer than the
    // described one, such as a LIKE pattern); the values already written are kept.
    void widenText(Status& status, std::size_t i, unsigned length);
    void layOut(Status& status, InterfaceRef<Firebird::IMessageMetadata> metadata);

    InterfaceRef<Firebird::IMessageMetadata> metadata_;
    std::vector<MessageField> fields_;
    std::vector<unsigned char> buffer_;
};

} // namespace tce::db
