#include "vek/strings/Intern.h"

#include <cstddef>
#include <new>

#include "vek/core/Identity.h"
#include "vek/core/ObjModel.h"
#include "vek/strings/UniqueStringTable.h"

namespace VEK::Objects {

// The process-wide tables are never destroyed, because the destructors of a host's statics may use
// names to the very end. For the same reason their memory is the runtime's: an installed allocator
// may be gone by then.

UniqueStringTable& ObjModel::Strings() {
    using Table = UniqueStringTable;
    alignas(Table) static std::byte storage[sizeof(Table)];
    static Table& table = *new (storage) Table(detail::kRuntimeHeap, Table::kDefaultBlockSize);
    return table;
}

UniqueStringTableA& ObjModel::StringsA() {
    using Table = UniqueStringTableA;
    alignas(Table) static std::byte storage[sizeof(Table)];
    static Table& table = *new (storage) Table(detail::kRuntimeHeap, Table::kDefaultBinCount,
                                               Table::kDefaultBlockSize);
    return table;
}

UString* Intern(const wchar_t* text) { return ObjModel::Strings().Intern(text); }

UString* Intern(const KString* text) { return ObjModel::Strings().Intern(text); }

UStringA* InternA(const char* text) { return ObjModel::StringsA().Intern(text); }

UStringA* InternA(const KStringA* text) { return text ? InternA(text->Buffer()) : nullptr; }

UString* detail::InternClassName(const wchar_t* name, const wchar_t* suffix) {
    const KString text = KString(name) + suffix;
    return text.IsOK() ? Intern(&text) : nullptr;
}

}  // namespace VEK::Objects
