#pragma once

#include <cstdint>

#include "vek/memory/HeapOperators.h"

namespace VEK::Objects {

class ARefCounted;
class IDelete;
class UString;

/// One node of an attachable object's list: a value under an interned token.
class VEK_API Attachment : public HeapOperators {
public:
    /// How a node holds its value.
    enum EAttachmentType : int {
        kNone = 0,
        kRefCounted = 1,  ///< by one reference
        kIDelete = 2,     ///< as its owner
        kVoid = 3,        ///< by a plain pointer, which is never released
    };

    Attachment() = default;
    explicit Attachment(UString* token, Attachment* next = nullptr) : mNext(next) { Token(token); }
    Attachment(const Attachment&) = delete;
    Attachment& operator=(const Attachment&) = delete;

    /// Releases the value; the nodes that follow stay.
    ~Attachment();

    UString* Token() const { return reinterpret_cast<UString*>(mTokenWord & ~kTypeBits); }
    void Token(UString* token) {
        mTokenWord = reinterpret_cast<std::uintptr_t>(token) | (mTokenWord & kTypeBits);
    }

    EAttachmentType DataType() const { return EAttachmentType(mTokenWord & kTypeBits); }

    Attachment* Next() const { return mNext; }
    void Next(Attachment* next) { mNext = next; }

    /// The value, whatever its type is.
    ARefCounted* RefCountedData() const { return static_cast<ARefCounted*>(mData); }
    IDelete* IDeleteData() const { return static_cast<IDelete*>(mData); }
    void* VoidData() const { return mData; }

    /// Store a value, and its type, and release the previous one. Storing the very object that the
    /// node holds changes nothing. Every release of a value, here, in `DeleteData` and in the
    /// destructor, reports an exception that leaves it (such as a listener's at the death of a
    /// weakly referenced object) and lets it go no further: the node holds its new value all the
    /// same.
    void RefCountedData(ARefCounted* data) { Store(kRefCounted, data); }
    void IDeleteData(IDelete* data) { Store(kIDelete, data); }
    void VoidData(void* data) { Store(kVoid, data); }

    /// Releases the value; the type stays.
    void DeleteData() { Store(DataType(), nullptr); }

    /// Deletes this node and every node after it.
    void DeleteList();

    /// An unlinked node with the same token and value, or null when there is no memory. An owned
    /// value cannot be shared: the new node owns its clone where it is an `IClone`, else nothing;
    /// a value whose `Clone` answers null gives null.
    [[nodiscard]] Attachment* Clone() const;

protected:
    void DataType(EAttachmentType type) {
        mTokenWord = (mTokenWord & ~kTypeBits) | static_cast<std::uintptr_t>(type);
    }

private:
    friend class AAttachable;

    /// The address of an interned string has these bits clear.
    static constexpr std::uintptr_t kTypeBits = 3;

    void Store(EAttachmentType type, void* data);
    static void Release(EAttachmentType type, void* data) noexcept;

    Attachment* mNext = nullptr;
    std::uintptr_t mTokenWord = 0;
    void* mData = nullptr;
};

}  // namespace VEK::Objects
