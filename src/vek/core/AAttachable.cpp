/*
 * Keeps an object's values in a singly linked list of nodes, searched from the head by the address
 * of the token. The typed setters add a type tag and pass the value on as a `void*` to `Add`,
 * `Change`, `AddChangeOrRemove` or `Overwrite`. `Attachment::Store` then takes the new value and
 * releases the old one by its old type. A node leaves the list before it is deleted, because its
 * value's destructor may use the list.
 */
#include "vek/core/AAttachable.h"

#include <utility>

#include "vek/memory/New.h"

namespace VEK::Objects {

Attachment* AAttachable::GetAttachment(const UString* token) const {
    Attachment* node = mAttachments;
    while (node && node->Token() != token) node = node->Next();
    return node;
}

ARefCounted* AAttachable::GetAttachmentRefCountedData(const UString* token) const {
    return GetAttachmentRefCountedData(this, token);
}

IDelete* AAttachable::GetAttachmentIDeleteData(const UString* token) const {
    return GetAttachmentIDeleteData(this, token);
}

void* AAttachable::GetAttachmentVoidData(const UString* token) const {
    return GetAttachmentVoidData(this, token);
}

bool AAttachable::AddRefCountedAttachment(UString* token, ARefCounted* data) {
    // The value becomes a `void*` from an `ARefCounted*` and must be cast back to that same type,
    // since another base of the object may lie at another address.
    return Add(token, Attachment::kRefCounted, data);
}

bool AAttachable::AddIDeleteAttachment(UString* token, IDelete* data) {
    return Add(token, Attachment::kIDelete, data);
}

bool AAttachable::AddVoidAttachment(UString* token, void* data) {
    return Add(token, Attachment::kVoid, data);
}

bool AAttachable::SetRefCountedAttachment(const UString* token, ARefCounted* data) {
    return Change(token, Attachment::kRefCounted, data);
}

bool AAttachable::SetIDeleteAttachment(const UString* token, IDelete* data) {
    return Change(token, Attachment::kIDelete, data);
}

bool AAttachable::SetVoidAttachment(const UString* token, void* data) {
    return Change(token, Attachment::kVoid, data);
}

bool AAttachable::SetAttachment(UString* token, ARefCounted* data) {
    return AddChangeOrRemove(token, Attachment::kRefCounted, data);
}

bool AAttachable::SetAttachment(UString* token, IDelete* data) {
    return AddChangeOrRemove(token, Attachment::kIDelete, data);
}

bool AAttachable::SetAttachment(UString* token, void* data) {
    return AddChangeOrRemove(token, Attachment::kVoid, data);
}

// Settles a literal `nullptr`, which would be ambiguous between the pointer overloads. On an
// absent token it adds a null `kVoid` node, so a later `SetAttachment` with an `ARefCounted*`
// finds that node and is refused for its type.
bool AAttachable::SetAttachment(UString* token, std::nullptr_t) {
    return AddChangeOrRemove(token, Attachment::kVoid, nullptr);
}

bool AAttachable::RemoveAttachment(const UString* token) {
    // `link` is the address of the pointer that leads to the node, either the head or the previous
    // node's `mNext`, so the first node needs no case of its own.
    for (Attachment** link = &mAttachments; *link; link = &(*link)->mNext) {
        if ((*link)->Token() == token) {
            // The list is whole again before the value's destructor runs. Only the newest node of
            // the token goes: with two of them, the older one is found from now on.
            delete std::exchange(*link, (*link)->Next());
            return true;
        }
    }
    return false;
}

// The head is read anew in each round, so a node that a value's destructor adds is deleted too.
void AAttachable::ClearAttachments() {
    // Each node is unlinked first, because the destructor of its value may use the list.
    while (mAttachments) delete std::exchange(mAttachments, mAttachments->Next());
}

Attachment* AAttachable::CloneAttachments(const AAttachable* object) {
    if (!object) return nullptr;
    // Owns the clones made so far, so an early return deletes them.
    AAttachable clones;
    for (const Attachment* node = object->mAttachments; node; node = node->Next()) {
        Attachment* const clone = node->Clone();
        if (!clone) return nullptr;
        // Each clone goes in front of the last: a, b, c becomes c, b, a.
        clone->Next(std::exchange(clones.mAttachments, clone));
    }
    // Emptying the local holder keeps its destructor from deleting the result.
    return std::exchange(clones.mAttachments, nullptr);
}

Attachment* AAttachable::GetAttachment(const AAttachable* object, const UString* token) {
    return object ? object->GetAttachment(token) : nullptr;
}

ARefCounted* AAttachable::GetAttachmentRefCountedData(const AAttachable* object,
                                                      const UString* token) {
    return static_cast<ARefCounted*>(GetAttachmentVoidData(object, token));
}

IDelete* AAttachable::GetAttachmentIDeleteData(const AAttachable* object, const UString* token) {
    return static_cast<IDelete*>(GetAttachmentVoidData(object, token));
}

// Null can mean no object, no such token or a stored null; `GetAttachment` tells the last from the
// others.
void* AAttachable::GetAttachmentVoidData(const AAttachable* object, const UString* token) {
    const Attachment* const node = GetAttachment(object, token);
    return node ? node->VoidData() : nullptr;
}

bool AAttachable::AddRefCountedAttachment(AAttachable* object, UString* token, ARefCounted* data) {
    return object && object->AddRefCountedAttachment(token, data);
}

bool AAttachable::AddIDeleteAttachment(AAttachable* object, UString* token, IDelete* data) {
    return object && object->AddIDeleteAttachment(token, data);
}

bool AAttachable::AddVoidAttachment(AAttachable* object, UString* token, void* data) {
    return object && object->AddVoidAttachment(token, data);
}

bool AAttachable::SetRefCountedAttachment(AAttachable* object, const UString* token,
                                          ARefCounted* data) {
    // Bypasses the type check in `Change`. An owned value replaced here by a counted one is still
    // released with `Delete`, as its old type asks.
    return Overwrite(GetAttachment(object, token), Attachment::kRefCounted, data);
}

bool AAttachable::SetIDeleteAttachment(AAttachable* object, const UString* token, IDelete* data) {
    return Overwrite(GetAttachment(object, token), Attachment::kIDelete, data);
}

bool AAttachable::SetVoidAttachment(AAttachable* object, const UString* token, void* data) {
    return Overwrite(GetAttachment(object, token), Attachment::kVoid, data);
}

bool AAttachable::RemoveAttachment(AAttachable* object, const UString* token) {
    return object && object->RemoveAttachment(token);
}

void AAttachable::ClearAttachments(AAttachable* object) {
    if (object) object->ClearAttachments();
}

// Does not look for the token, so a second call with it adds a second node that hides the first.
bool AAttachable::Add(UString* token, Type type, void* data) {
    Attachment* const node = New<Attachment>(token);
    if (!node) return false;
    node->Store(type, data);
    node->Next(std::exchange(mAttachments, node));
    return true;
}

bool AAttachable::Change(const UString* token, Type type, void* data) {
    Attachment* const node = GetAttachment(token);
    // A null `data` is stored like any other value, and the node stays in the list.
    return node && node->DataType() == type && Overwrite(node, type, data);
}

bool AAttachable::AddChangeOrRemove(UString* token, Type type, void* data) {
    if (!GetAttachment(token)) return Add(token, type, data);
    // Removal does not compare types: a null `IDelete*` also removes a node that holds a counted
    // value.
    return data ? Change(token, type, data) : RemoveAttachment(token);
}

bool AAttachable::Overwrite(Attachment* node, Type type, void* data) {
    if (node) node->Store(type, data);
    // Tells whether there was a node, not whether its value changed.
    return node != nullptr;
}

}  // namespace VEK::Objects
