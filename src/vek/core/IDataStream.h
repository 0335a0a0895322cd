#pragma once

#include "vek/core/IDelete.h"
#include "vek/platform/Types.h"

namespace VEK::Objects {

/// A source of bytes that a host implements. Positions count bytes from the start.
class VEK_API IReadDataStream : public IDelete {
protected:
    ~IReadDataStream() override = default;

public:
    /// Answers the number of bytes read, which is less than `size` only at the end.
    virtual size_t Read(void* buffer, size_t size) = 0;
    virtual bool SeekRead(u64 position) = 0;
    virtual u64 ReadPosition() const = 0;
    virtual u64 Length() const = 0;
    virtual bool AtEnd() const = 0;
};

/// A sink for bytes that a host implements. Positions count bytes from the start.
class VEK_API IWriteDataStream : public IDelete {
protected:
    ~IWriteDataStream() override = default;

public:
    /// Answers the number of bytes written.
    virtual size_t Write(const void* buffer, size_t size) = 0;
    virtual bool SeekWrite(u64 position) = 0;
    virtual u64 WritePosition() const = 0;
    virtual bool Resize(u64 length) = 0;
    virtual bool Flush() = 0;
};

class VEK_API IDataStream : public IReadDataStream, public IWriteDataStream {
protected:
    ~IDataStream() override = default;

public:
    void Delete() override { delete this; }
};

}  // namespace VEK::Objects
