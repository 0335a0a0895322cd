#pragma once

#include <cstddef>

#include "vek/core/Attachment.h"

namespace VEK::Objects {

/// An object on which other code can hang values, each under an interned token. Where a token
/// occurs more than once, the newest node hides the others.
///
/// A call that answers false, or throws, has not taken the value: an `IDelete` object is then still
/// the caller's. A previous value whose release throws is reported, and the call goes on as if it
/// had not. Nothing is locked.
class VEK_API AAttachable {
public:
    AAttachable() = default;

    /// Takes over the list.
    explicit AAttachable(Attachment* list) : mAttachments(list) {}

    /// Attachments belong to the object, not to its value: a copy has none, and assignment leaves
    /// the target's alone.
    AAttachable(const AAttachable&) noexcept {}
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    AAttachable& operator=(const AAttachable&) noexcept { return *this; }

    ~AAttachable() { ClearAttachments(); }

    Attachment* Attachments() const { return mAttachments; }

    /// Takes over `list`; the previous list becomes the caller's.
    void Attachments(Attachment* list) { mAttachments = list; }

    Attachment* GetAttachment(const UString* token) const;

    /// The token's value, whatever its type is, or null.
    ARefCounted* GetAttachmentRefCountedData(const UString* token) const;
    IDelete* GetAttachmentIDeleteData(const UString* token) const;
    void* GetAttachmentVoidData(const UString* token) const;

    /// Put a new node at the head of the list; false when there is no memory for it.
    bool AddRefCountedAttachment(UString* token, ARefCounted* data);
    bool AddIDeleteAttachment(UString* token, IDelete* data);
    bool AddVoidAttachment(UString* token, void* data);

    /// Change the token's value; false when the token is absent or its value has another type.
    bool SetRefCountedAttachment(const UString* token, ARefCounted* data);
    bool SetIDeleteAttachment(const UString* token, IDelete* data);
    bool SetVoidAttachment(const UString* token, void* data);

    /// Add the token when it is absent, even with a null value. Otherwise change its value as
    /// above, or remove its node when `data` is null.
    bool SetAttachment(UString* token, ARefCounted* data);
    bool SetAttachment(UString* token, IDelete* data);
    bool SetAttachment(UString* token, void* data);
    bool SetAttachment(UString* token, std::nullptr_t);

    bool RemoveAttachment(const UString* token);
    void ClearAttachments();

    /// A list of clones in reverse order, which the caller owns. Null when there is nothing to
    /// clone, or no memory for all of it.
    [[nodiscard]] Attachment* CloneAttachments() const { return CloneAttachments(this); }
    [[nodiscard]] static Attachment* CloneAttachments(const AAttachable* object);

    // The same for an object that may be null, which gives null or false.

    static Attachment* GetAttachment(const AAttachable* object, const UString* token);
    static ARefCounted* GetAttachmentRefCountedData(const AAttachable* object,
                                                    const UString* token);
    static IDelete* GetAttachmentIDeleteData(const AAttachable* object, const UString* token);
    static void* GetAttachmentVoidData(const AAttachable* object, const UString* token);

    static bool AddRefCountedAttachment(AAttachable* object, UString* token, ARefCounted* data);
    static bool AddIDeleteAttachment(AAttachable* object, UString* token, IDelete* data);
    static bool AddVoidAttachment(AAttachable* object, UString* token, void* data);

    /// Unlike the members, these also replace a value of another type.
    static bool SetRefCountedAttachment(AAttachable* object, const UString* token,
                                        ARefCounted* data);
    static bool SetIDeleteAttachment(AAttachable* object, const UString* token, IDelete* data);
    static bool SetVoidAttachment(AAttachable* object, const UString* token, void* data);

    static bool RemoveAttachment(AAttachable* object, const UString* token);
    static void ClearAttachments(AAttachable* object);

private:
    using Type = Attachment::EAttachmentType;

    bool Add(UString* token, Type type, void* data);
    bool Change(const UString* token, Type type, void* data);
    bool AddChangeOrRemove(UString* token, Type type, void* data);
    static bool Overwrite(Attachment* node, Type type, void* data);

    Attachment* mAttachments = nullptr;
};

}  // namespace VEK::Objects
