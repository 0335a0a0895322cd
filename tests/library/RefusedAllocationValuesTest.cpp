// Refuses each allocation of each call on the values: strings, builders, lists, stacks and tables.
// A call answers its failure with its object as it was, or succeeds with the whole result; nothing
// leaks, and the object works afterwards.

#include <gmock/gmock.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <vector>

#include "support/TestAllocator.h"
#include "vek/Vek.h"

namespace VEK::Objects {
namespace {

using namespace Testing;

constexpr int kLong = 64;  // past the inline room of a value string

/// A text, or a mark for an invalid string.
template <class T>
std::basic_string<T> TextOf(const BasicKString<T>& string) {
    // The mark is built from single characters because a literal has one fixed character type,
    // while T may be char or wchar_t. An invalid string thus reads as "#!" and differs from an
    // empty one.
    if (!string.IsOK()) return std::basic_string<T>(1, T('#')) + T('!');
    return {string.Buffer(), string.GetLen()};
}

template <class T>
std::basic_string<T> TextOf(const BasicStringBuilder<T>& builder) {
    // The cast is needed inside the braces, where turning a run-time int into size_t is a
    // narrowing conversion and does not compile.
    return {builder.Buffer(), static_cast<size_t>(builder.Count())};
}

/// What a caller sees of a list: its count, capacity and elements.
template <class List>
std::string StateOf(const List& list) {
    // Capacity is part of the state, so a refused call that leaves a list larger counts as a
    // change even when its elements are the same. Three strings in a list of capacity four start
    // with "3/4:".
    std::string state = std::to_string(list.Count()) + "/" + std::to_string(list.Capacity()) + ":";
    for (int index = 0; index < list.Count(); ++index) {
        const auto& element = list.Data()[index];
        // Strings are recognised by their IsOK method at compile time, so one function serves
        // lists of strings, of pointers and of numbers. The branches not taken are discarded for
        // that element type and need not compile for it.
        if constexpr (requires { element.IsOK(); }) {
            // Wide units are cut to char, which loses nothing for the plain ASCII texts these
            // lists hold. An invalid element appears as "#!" instead of vanishing from the state.
            for (const auto unit : TextOf(element)) state += static_cast<char>(unit);
        } else if constexpr (std::is_pointer_v<std::decay_t<decltype(element)>>) {
            // Pointers are compared by address, not by what they point to. The decay above strips
            // the const reference from the element type, without which no element would count as a
            // pointer.
            state += std::to_string(reinterpret_cast<std::uintptr_t>(element));
        } else {
            state += std::to_string(element);
        }
        // The separator ends each element, so that 1 and 23 do not read the same as 12 and 3.
        state += ',';
    }
    return state;
}

ListOfStrings StringsOf(int count) {
    ListOfStrings list;
    // The fixed capacity gives callers two cases: StringsOf(3) has a free slot, while StringsOf(4)
    // is full and must grow on the next Add. Changing it would change what the list sweeps
    // exercise.
    list.SetCapacity(4);
    // Elements differ in both letter and length, 64 times a, then 65 times b, then 66 times c, so
    // a swapped, lost or doubled element shows in StateOf.
    for (int index = 0; index < count; ++index) list.Add(KString(L'a' + index, kLong + index));
    return list;
}

ListOfInts IntsOf(int count) {
    ListOfInts list;
    // Values are 0, 3, 6 and so on, different from their indexes, so that an index stored in place
    // of a value is noticed.
    for (int index = 0; index < count; ++index) list.Add(3 * index);
    return list;
}

// Passed by name as the factory of the builder sweeps. The builder is asked for 256 characters and
// given 250, which leaves little room: the nine characters of "wide text", for example, no longer
// fit without growth.
template <class Builder>
Builder NearlyFull() {
    Builder builder(256);
    builder.Add(std::string(250, 'x').c_str());
    return builder;
}

// Value strings. Their failure is an invalid or empty result, and the source stays as it was.

TEST(RefusedAllocation, ValueStrings) {
    const KString longText(L'w', kLong + 10);
    const std::wstring expected(kLong + 10, L'w');
    // Captures longText by reference, so the strings above must outlive the sweeps that use this
    // factory.
    const auto source = [&] { return KString(longText); };
    const auto same = [](const KString& string) { return TextOf(string); };
    // A failed operation gives an invalid string, or an empty one when std::bad_alloc passed.
    const auto whole = [](const KString& result, const std::wstring& text) {
        // Three outcomes pass: invalid, empty or complete. A result with some of the text, say 70
        // of 74 characters, fails the test at once, whatever the sweep makes of the returned
        // value.
        EXPECT_TRUE(!result.IsOK() || result.IsEmpty() || TextOf(result) == text)
            << "a short result";
        // True is kept for the complete text, so an invalid or empty result is reported to the
        // sweep as a failed call.
        return result.IsOK() && TextOf(result) == text;
    };
    // Each sweep gets a factory for the object, the call itself, which returns whether it
    // succeeded, and a function that takes a snapshot of the object for comparison.
    SweepCall(
        source, [&](const KString& s) { return whole(KString(s), expected); }, same);
    SweepCall(
        source, [&](const KString& s) { return whole(s + s, expected + expected); }, same);
    SweepCall(
        source,
        [&](const KString& s) {
            // The old text is not among the outcomes that whole accepts, so a failed assignment
            // has to leave the target invalid or empty, not at "kept". Builder assignment, tested
            // further down, follows the opposite rule.
            KString target = L"kept";
            target = s;
            return whole(target, expected);
        },
        same);
    SweepCall(
        source,
        [&](const KString& s) {
            KString target = L"a";
            // As with assignment, a target still holding just "a" fails the check: a failed append
            // must be visible in the target itself.
            target += s;
            return whole(target, L"a" + expected);
        },
        same);
    SweepCall(
        source,
        [&](const KString& s) {
            std::wstring upper = expected;
            std::transform(upper.begin(), upper.end(), upper.begin(), std::towupper);
            return whole(s.Upper(), upper);
        },
        same);
    // Dropping two of 74 characters leaves 72, still past the inline room, so the result cannot
    // avoid a block of its own.
    SweepCall(
        source, [&](const KString& s) { return whole(s.Mid(2), expected.substr(2)); }, same);
    SweepCall(
        source,
        [&](const KString& s) {
            // The width is 84 and the text has 74 characters, hence the ten dashes in front.
            return whole(s.Pad(KString::PadLeading, kLong + 20, L'-'), L"----------" + expected);
        },
        same);
    SweepCall(
        source,
        [&](const KString& s) {
            KString target = s;
            // This copy is made inside the call and can be refused too. Returning here keeps the
            // replacement from running on an invalid string.
            if (!target.IsOK()) return false;
            // One replacement is expected: the first pair becomes v and the other 72 characters
            // stay, which gives 73 in total.
            const bool replaced = target.FindAndReplace(L"ww", L"v");
            return replaced && whole(target, L"v" + expected.substr(2));
        },
        same);
    // The source has 65 characters and the result 66, since the line feed gains a carriage return
    // before it.
    SweepCall([] { return KString((std::wstring(kLong, L'l') + L"\n").c_str()); },
              [](const KString& s) {
                  const KString windows = s.ConvertToWindows();
                  return windows.IsOK() && TextOf(windows) == std::wstring(kLong, L'l') + L"\r\n";
              },
              [](const KString& s) { return TextOf(s); });
    // The last two bytes encode one character, so 66 bytes must become 65 wide characters. A
    // length taken from the byte count would show as a wrong text.
    SweepCall([] { return std::string(kLong, 'u') + "\xc3\xa9"; },
              [](const std::string& utf8) {
                  const KString wide = KString::FromUTF8(utf8.c_str());
                  return wide.IsOK() && TextOf(wide) == std::wstring(kLong, L'u') + L"\u00e9";
              },
              [](const std::string& utf8) { return utf8; });
    SweepCall([] { return KStringA(std::string(kLong + 5, 'n').c_str()); },
              [](const KStringA& s) {
                  const KStringA copy = s;
                  return copy.IsOK() && TextOf(copy) == TextOf(s);
              },
              [](const KStringA& s) { return TextOf(s); });
}

// Builders: a piece without memory is left out whole, and the text so far is kept.

TEST(RefusedAllocation, BuilderAddsWholePiecesOrNone) {
    const auto state = [](const auto& builder) {
        // The capacity is compared along with the text, so a refused Add may not leave a larger
        // buffer behind.
        return std::pair(TextOf(builder), builder.Capacity());
    };
    const auto added = [](auto... pieces) {
        // The pieces are captured by value, so the returned callable can run many times after this
        // function has ended. It adds them in order and takes a longer text as the sign of
        // success.
        return [=](auto& builder) {
            const int count = builder.Count();
            (builder.Add(pieces), ...);
            return builder.Count() > count;
        };
    };
    SweepCall(NearlyFull<StringBuilder>, added(_Box2{1, 2, 3, 4}), state);
    SweepCall(NearlyFull<StringBuilderA>, added(_Box2{1, 2, 3, 4}), state);
    SweepCall(NearlyFull<StringBuilder>, added(vec4<float>(1, 2, 3, 4)), state);
    SweepCall(NearlyFull<StringBuilderA>, added(vec3<int>(1, 2, 3)), state);
    SweepCall(NearlyFull<StringBuilderA>, added(vec2<float>(1, 2)), state);
    SweepCall(NearlyFull<StringBuilder>, added(12345678), state);
    SweepCall(NearlyFull<StringBuilderA>, added(-12345678), state);
    SweepCall(NearlyFull<StringBuilderA>, added(4000000000u), state);
    SweepCall(NearlyFull<StringBuilder>, added(0.25f), state);
    SweepCall(NearlyFull<StringBuilder>, added(L"wide text"), state);
    SweepCall(NearlyFull<StringBuilder>, added("narrow text"), state);
    SweepCall(NearlyFull<StringBuilderA>, added(L"wide text"), state);
    // Long enough that the conversions take blocks of their own.
    const std::string longNarrow(300, 'n');
    // The callables made by added capture the pointers from c_str, not the characters, so both
    // long strings must stay alive and unchanged until their sweeps are done.
    const std::wstring longWide(300, L'w');
    SweepCall(NearlyFull<StringBuilder>, added(longNarrow.c_str()), state);
    SweepCall(NearlyFull<StringBuilderA>, added(longWide.c_str()), state);
    SweepCall(
        NearlyFull<StringBuilderA>,
        [](StringBuilderA& builder) {
            const int count = builder.Count();
            // Five pieces go through a single call, 23 characters in total. The first piece is
            // four characters long and could fit in the remaining room, while the whole could not.
            builder.Add("one-", "two-", "three-", "four-", "five");
            return builder.Count() > count;
        },
        state);
    SweepCall(
        NearlyFull<StringBuilderA>,
        [](StringBuilderA& builder) {
            const int count = builder.Count();
            // The strings are interned inside the call, not in the factory, so allocations made by
            // interning belong to the swept call as well.
            builder.Add(InternA("one-"), InternA("two-"), InternA("three-"), InternA("four"));
            return builder.Count() > count;
        },
        state);
    SweepCall([] { return StringBuilderA(16); },
              [](StringBuilderA& builder) {
                  // No status is read from this call, so it reports success whether or not the
                  // builder grew. The snapshot therefore has to leave out the capacity, which
                  // differs between the two cases, and compare the text.
                  builder.SetCapacity(builder.Capacity() + 300);
                  return true;
              },
              [](const StringBuilderA& builder) { return TextOf(builder); });
}

TEST(RefusedAllocation, BuilderCopiesAreWholeOrNone) {
    const auto big = [] {
        StringBuilderA builder;
        builder.Add(std::string(600, 'b').c_str());
        return builder;
    };
    const auto bigWide = [] {
        StringBuilder builder;
        builder.Add(std::wstring(600, L'b').c_str());
        return builder;
    };
    const auto text = [](const auto& builder) { return TextOf(builder); };
    // A copy that cannot be whole lets std::bad_alloc pass.
    SweepCall(
        big,
        [](const StringBuilderA& source) {
            const StringBuilderA copy(source);
            // Reached only when the constructor returned normally, so the copy has to be complete
            // here. A constructor that swallowed the failure and kept part of the 600 characters
            // would fail this check.
            EXPECT_EQ(TextOf(copy), TextOf(source));
            return true;
        },
        text);
    SweepCall(
        bigWide,
        [](const StringBuilder& source) {
            const StringBuilder copy(source);
            EXPECT_EQ(TextOf(copy), TextOf(source));
            return true;
        },
        text);
    // Assignment keeps the old text unless it has the new one whole.
    const StringBuilderA source = big();
    // Both sources are built once, outside the sweeps, so that the allocations under test are
    // those of the assignment.
    const StringBuilder wideSource = bigWide();
    const auto keep = [] {
        StringBuilderA builder;
        builder.Add("kept");
        return builder;
    };
    const auto keepWide = [] {
        StringBuilder builder;
        builder.Add(L"kept");
        return builder;
    };
    SweepCall(
        keep,
        [&](StringBuilderA& target) {
            target = source;
            // The operator's result says nothing about failure, so success is read from the text.
            // If the 600 characters did not arrive, the snapshot must still give "kept".
            return TextOf(target) == TextOf(source);
        },
        text);
    SweepCall(
        keepWide,
        [&](StringBuilder& target) {
            target = wideSource;
            return TextOf(target) == TextOf(wideSource);
        },
        text);
}

TEST(RefusedAllocation, Tokenizing) {
    // A list that a failed call has grown keeps its room, so only its elements count here.
    const auto elements = [](const _ArrayList<KStringA>& pieces) {
        // The pieces are copied into standard strings, so the snapshot stays valid when the list
        // is changed or destroyed.
        std::vector<std::string> texts;
        for (const KStringA& piece : pieces) texts.push_back(TextOf(piece));
        return texts;
    };
    // Splits into three tokens: two of 64 characters, which need blocks of their own, and one of a
    // single character. A refusal can thus strike after some tokens are already in the list.
    const KStringA text = (std::string(kLong, 'a') + ";" + std::string(kLong, 'b') + ";c").c_str();
    SweepCall(
        [] {
            _ArrayList<KStringA> pieces;
            // An element that was there before the call shows whether a failed call removes
            // exactly its own tokens. Clearing the whole list would be a visible change.
            pieces.Add("before");
            return pieces;
        },
        [&](_ArrayList<KStringA>& pieces) { return TokenizeString(text, ";", pieces); }, elements);
    // The text may be an element of the list, which moves when the list grows.
    SweepCall(
        [&] {
            _ArrayList<KStringA> pieces;
            // After success the list holds four elements, the untouched text followed by its three
            // tokens.
            pieces.Add(text);
            return pieces;
        },
        [](_ArrayList<KStringA>& pieces) { return TokenizeString(pieces[0], ";", pieces); },
        elements);
    SweepCall([&] { return KString(std::wstring(3 * kLong, L'x').c_str()) + L" y " + L"zz"; },
              [](const KString& s) {
                  // Token indexes start at zero: the run of 192 x is token 0, y is token 1 and zz
                  // is token 2.
                  const KString token = s.GetToken(2, L" ");
                  return token.IsOK() && TextOf(token) == L"zz";
              },
              [](const KString& s) { return TextOf(s); });
}

// Lists, stacks and arrays.

TEST(RefusedAllocation, ListsOfStrings) {
    const KString piece(L'p', kLong);
    const auto list = [] { return StringsOf(3); };
    const auto full = [] { return StringsOf(4); };
    // Names the instantiation so that it can be passed as a plain function. Since StateOf includes
    // the capacity, the sweeps below require a failed call to restore that too.
    const auto state = StateOf<ListOfStrings>;
    SweepCall(
        list, [&](ListOfStrings& l) { return l.Add(piece); }, state);
    SweepCall(
        full, [&](ListOfStrings& l) { return l.Add(piece); }, state);
    // The argument refers to an element of the list itself. The list is full, so growth moves the
    // storage the reference points into, and the new element must still be the 65 times b.
    SweepCall(
        full, [&](ListOfStrings& l) { return l.Add(l[1]); }, state);
    // There is a free slot, so the list need not grow, but the elements from index 1 on must make
    // way. If the copy of the piece is refused, they have to be back in their places.
    SweepCall(
        list, [&](ListOfStrings& l) { return l.Insert(1, piece); }, state);
    // Combines growth and shifting with an argument from inside the list. The result must begin
    // with the 67 times d that index 3 held before the call.
    SweepCall(
        full, [&](ListOfStrings& l) { return l.Insert(0, l[3]); }, state);
    SweepCall(
        list, [&](ListOfStrings& l) { return l.SetAt(1, piece); }, state);
    // Overwrites one element with another from the same list. The old text at index 0 may be given
    // up only once its replacement exists.
    SweepCall(
        list, [&](ListOfStrings& l) { return l.SetAt(0, l[2]); }, state);
    SweepCall(
        list, [](ListOfStrings& l) { return l.SetCapacity(40); }, state);
    // A copy of a list is whole, or empty when there is no memory for all of it.
    SweepCall(
        list,
        [](const ListOfStrings& l) {
            const ListOfStrings copy(l);
            EXPECT_TRUE(copy.Count() == 0 || StateOf(copy) == StateOf(l)) << "a short copy";
            // An empty copy passes the check above but returns false here, so it counts as the
            // refused case and not as a success.
            return StateOf(copy) == StateOf(l);
        },
        state);
    SweepCall(
        list,
        [](const ListOfStrings& l) {
            const std::unique_ptr<IClone> clone(l.Clone());
            // The cast asks for the list base, which does not require the clone to have the exact
            // type of the source. A null clone casts to null and so returns false below.
            const auto* const copy = dynamic_cast<const _ListBase<KString>*>(clone.get());
            if (!copy) return false;
            // StateOf compares the capacity as well, so a clone with the right elements but
            // another capacity fails.
            EXPECT_EQ(StateOf(*copy), StateOf(l)) << "a clone that is not whole";
            return true;
        },
        state);
}

// Tells a refused clone, which is null and returns false, from a wrong one, which fails the test.
// The caller may name a base class as Container when the clone need not have the source's own
// type.
template <class Container>
bool IsWholeClone(const Container& source) {
    const std::unique_ptr<IClone> clone(source.Clone());
    if (!clone) return false;
    const auto* const copy = dynamic_cast<const Container*>(clone.get());
    // The ASSERT macros return void and cannot be used in a function that returns bool, so the
    // check is followed by an explicit return.
    EXPECT_TRUE(copy);
    if (!copy) return false;
    // The counts are compared first, so that std::equal does not read past the end of a shorter
    // copy.
    EXPECT_TRUE(copy->Count() == source.Count() &&
                std::equal(source.Data(), source.Data() + source.Count(), copy->Data()))
        << "a clone that is not whole";
    return true;
}

TEST(RefusedAllocation, ListsStacksAndArrays) {
    const auto ints = [] { return IntsOf(40); };
    const auto state = StateOf<ListOfInts>;
    SweepCall(
        ints, [](ListOfInts& l) { return l.Add(7); }, state);
    // Index 5 holds 15. Once the elements have moved up by one, that slot holds 12, so the value
    // has to be taken before the shift.
    SweepCall(
        ints, [](ListOfInts& l) { return l.Insert(0, l[5]); }, state);
    SweepCall(
        ints, [](ListOfInts& l) { return l.SetCapacity(100); }, state);
    SweepCall(
        ints, [](const ListOfInts& l) { return IsWholeClone<_ListBase<int>>(l); }, state);

    const auto stack = [] {
        _Stack<int> s;
        for (int i = 0; i < 40; ++i) s.Push(i);
        return s;
    };
    const auto stackState = [](const _Stack<int>& s) {
        // The capacity is left out, so for stacks a failed call is judged by its elements and
        // their order.
        return std::vector<int>(s.Data(), s.Data() + s.Count());
    };
    SweepCall(
        stack, [](_Stack<int>& s) { return s.Push(99); }, stackState);
    SweepCall(
        stack, [](_Stack<int>& s) { return s.SetCapacity(s.Capacity() + 10); }, stackState);
    SweepCall(
        stack, [](const _Stack<int>& s) { return IsWholeClone(s); }, stackState);

    const auto array = [] {
        _Array1<int> a(40);
        for (int i = 0; i < a.Count(); ++i) a[i] = i * i;
        return a;
    };
    SweepCall(
        array,
        [](const _Array1<int>& a) {
            const std::unique_ptr<IClone> clone(a.Clone());
            // The elements are reached through Array here, not through Data as IsWholeClone does,
            // so the same checks are written out.
            const auto* const copy = dynamic_cast<const _Array1<int>*>(clone.get());
            if (!copy) return false;
            EXPECT_TRUE(copy->Count() == a.Count() &&
                        std::equal(a.Array(), a.Array() + a.Count(), copy->Array()))
                << "a clone that is not whole";
            return true;
        },
        [](const _Array1<int>& a) { return std::vector<int>(a.Array(), a.Array() + a.Count()); });
}

// Tables.

TEST(RefusedAllocation, Tables) {
    const auto table = [] {
        IntTable t;
        for (int i = 0; i < 20; ++i) t.Append(i);
        return t;
    };
    const auto tableState = [](const IntTable& t) {
        // The allocated size is part of the snapshot: after a refused call the table must have the
        // same values and the same room as before.
        return std::pair(std::vector<int>(t.Array(), t.Array() + t.Count()), t.Allocation());
    };
    SweepCall(
        table, [](IntTable& t) { return t.Append(5); }, tableState);
    SweepCall(
        table, [](IntTable& t) { return t.Insert(3, 7); }, tableState);
    SweepCall(
        table, [](IntTable& t) { return t.Allocation(t.Allocation() + 50); }, tableState);
    SweepCall(
        table,
        [](IntTable& t) {
            const IntTable other(3, 3, std::vector<int>{1, 2, 3}.data());
            // The second table is built inside the call and its own allocation can be refused. The
            // count is tested first, so an incomplete table is never appended.
            return other.Count() == 3 && t.Append(other);
        },
        tableState);

    SweepCall(
        table,
        [&](const IntTable& t) {
            IntTable out;
            if (!t.CloneAndResize(30, out)) return false;
            EXPECT_EQ(out.Count(), 30);
            // Just the 20 copied values are compared. The ten added by the resize are not looked
            // at.
            EXPECT_TRUE(std::equal(t.Array(), t.Array() + t.Count(), out.Array()));
            return true;
        },
        tableState);
    // The values past the old count are unset.
    SweepCall(
        table, [](IntTable& t) { return t.Count(t.Allocation() + 5); },
        [](const IntTable& t) {
            // The 20 is the count that the table factory produces and must change with it. The
            // range stops there because comparing unset values would give random differences
            // between runs, while the new count and allocation are still checked.
            return std::tuple(std::vector<int>(t.Array(), t.Array() + 20), t.Count(),
                              t.Allocation());
        });

    const auto bits = [] { return BitArray(100, true); };
    const auto bitState = [](const BitArray& b) {
        std::string state;
        for (int i = 0; i < b.Length(); ++i) state += b[i] ? '1' : '0';
        return state;
    };
    SweepCall(
        bits, [](BitArray& b) { return b.Length(b.Length() + 200, true); }, bitState);
    // Success is decided by comparing the copy with its source, so a copy that lost its bits
    // counts as a refused call.
    SweepCall(
        bits, [](const BitArray& b) { return BitArray(b) == b; }, bitState);

    const auto sets = [] {
        ArrayOfSets s;
        const int pairs[] = {0, 1, 1, 0, 2, 2};
        // The second argument counts pairs, not numbers: the six numbers above make three. It must
        // match the array, or the call would read the wrong number of entries.
        s.AssignFromPairs(3, 3, pairs);
        return s;
    };
    const auto setState = [](const ArrayOfSets& s) {
        // Offsets and sets are two lists that describe one structure, so both are compared, with
        // their capacities. A failure that replaced one but not the other would be noticed.
        return std::pair(StateOf(s.GetOffsets()), StateOf(s.GetSets()));
    };
    SweepCall(
        sets,
        [](ArrayOfSets& s) {
            const int pairs[] = {0, 1, 1, 0, 2, 2, 0, 2};
            return s.AssignFromPairs(3, 4, pairs);
        },
        setState);
    // The object is both source and target, so the inverse has to be worked out from lists that
    // the same call replaces.
    SweepCall(
        sets, [](ArrayOfSets& s) { return s.AssignInverse(3, s); }, setState);
    const ArrayOfSets sourceSets = sets();
    SweepCall([] { return ArrayOfSets(); },
              [&](ArrayOfSets& target) {
                  target = sourceSets;
                  // Assignment gives no status, so success is found by comparing snapshots. A
                  // refused one must leave the target as empty as it began.
                  return setState(target) == setState(sourceSets);
              },
              setState);

    // A map cannot be copied, so it is filled where it is built.
    struct Map : StringToIntHash {
        Map() {
            // The temporary KString lives until the end of the full expression, so its buffer is
            // still valid while Intern reads it. The keys are "0" to "29".
            for (int i = 0; i < 30; ++i) Add(Intern(KString(i).Buffer()), i);
        }
    };
    // Returning a fresh Map initialises the result directly, with no copy or move, which is what
    // lets an object that cannot be copied come from a factory.
    const auto map = [] { return Map(); };
    const auto mapState = [](const Map& m) {
        std::vector<std::pair<std::wstring, int>> entries;
        // Entries are read by index, so the snapshot also fixes their order. Growing the map must
        // keep it.
        for (int i = 0; i < m.Count(); ++i)
            entries.emplace_back(m.KeyAt(i)->Buffer(), *m.ValueAt(i));
        return entries;
    };
    SweepCall(
        map,
        [](Map& m) {
            const int count = m.Count();
            // The key is not among the numeric ones, so a successful Add raises the count from 30
            // to 31. That rise is what the call reports as success.
            m.Add(Intern(L"new"), 5);
            return m.Count() > count;
        },
        mapState);
    SweepCall(
        map, [](Map& m) { return m.SetCapacity(97); }, mapState);
    SweepCall(
        map,
        [&](const Map& m) {
            const std::unique_ptr<IClone> clone(m.Clone());
            // Map does not override Clone, so the clone cannot be expected to be a Map. The cast
            // asks for the underlying hash map instead.
            const auto* const copy = dynamic_cast<const _HashMap<int, UString*>*>(clone.get());
            if (!copy) return false;
            EXPECT_EQ(copy->Count(), m.Count());
            return true;
        },
        mapState);
}

// Clones of attachments, and the factory's lists.

/// An owned value that can be cloned.
class OwnedValue : public IDelete, public IClone {
public:
    explicit OwnedValue(int value) : value(value) {}
    IClone* Clone() const override { return New<OwnedValue>(value); }
    const int value;
};

TEST(RefusedAllocation, AttachmentClones) {
    // Nodes cannot be copied, so each is filled where it is built.
    struct Node : Attachment {
        Node() : Attachment(Intern(L"owned")) { IDeleteData(New<OwnedValue>(7)); }
    };
    struct Object : AAttachable {
        Object() {
            AddIDeleteAttachment(Intern(L"first"), New<OwnedValue>(1));
            // A node without data sits between two that own a value. It checks that cloning
            // carries on past it and does not mistake its null for a refused clone.
            AddRefCountedAttachment(Intern(L"second"), nullptr);
            AddIDeleteAttachment(Intern(L"third"), New<OwnedValue>(3));
        }
    };
    const auto valueOf = [](const Attachment* node) {
        const auto* const value = dynamic_cast<const OwnedValue*>(node->IDeleteData());
        // A missing value gives -1, which differs from the stored 1, 3 and 7 and from the 0 used
        // below for nodes of another kind.
        return value ? value->value : -1;
    };
    SweepCall([] { return Node(); },
              [&](const Node& node) {
                  Attachment* const clone = node.Clone();
                  if (!clone) return false;
                  EXPECT_EQ(valueOf(clone), 7) << "a clone without its value";
                  // The clone is released through DeleteList rather than a smart pointer. It has
                  // to happen before returning, as nothing else holds the clone.
                  clone->DeleteList();
                  return true;
              },
              [&](const Node& node) { return valueOf(&node); });
    // The source is judged by whether its last attachment can still be found; the clones are
    // checked value by value inside the call.
    SweepCall(
        [] { return Object(); },
        [&](const Object& object) {
            Attachment* const clones = object.CloneAttachments();
            if (!clones) return false;
            std::vector<int> values;
            for (const Attachment* node = clones; node; node = node->Next()) {
                // The data type is tested first, so that the data is read as an owned value only
                // where the node holds one.
                values.push_back(node->DataType() == Attachment::kIDelete ? valueOf(node) : 0);
            }
            // Order and length count as well: a chain cut after the second node gives 1, 0, and a
            // node that lost its value gives -1.
            EXPECT_THAT(values, testing::ElementsAre(1, 0, 3)) << "clones without values";
            clones->DeleteList();
            return true;
        },
        [](const Object& object) { return object.GetAttachment(Intern(L"third")) != nullptr; });
}

TEST(RefusedAllocation, ClassLists) {
    ClassFactory& factory = ObjModel::Factory();
    // The count of three expected below holds only while no other object is registered under this
    // category.
    UString* const category = Intern(L"refused allocation");
    // Keeps a reference to the prototypes for the whole test. They are removed from the factory
    // before this vector is destroyed.
    std::vector<AutoPtr<SharedMatrix>> prototypes;
    for (const wchar_t* name : {L"refused 1", L"refused 2", L"refused 3"}) {
        prototypes.emplace_back(New<SharedMatrix>());
        // Stops the test on a failed registration, since the sweeps below rely on all three names
        // being present.
        ASSERT_TRUE(
            factory.AddObject(Intern(name), category, Intern(L""), prototypes.back().Get()));
    }
    // A list whose room runs out, then one that has room for the names.
    for (const int capacity : {1, 8}) {
        // Adds the capacity to failure messages, which tells the two rounds of the loop apart.
        SCOPED_TRACE(capacity);
        SweepCall(
            [&] {
                ListOfPUStrings names;
                names.SetCapacity(capacity);
                // With capacity 1 this entry fills the list, so the first class name forces
                // growth. With 8, the four entries fit. A failed call must keep this entry and
                // drop the names it added.
                names.Add(Intern(L"before"));
                return names;
            },
            [&](ListOfPUStrings& names) { return factory.ClassList(category, &names) == 3; },
            StateOf<ListOfPUStrings>);
    }
    for (const wchar_t* name : {L"refused 1", L"refused 2", L"refused 3"}) {
        // The factory is shared beyond this test, so the names are taken out again to keep them
        // from showing up in other tests.
        factory.RemoveObject(Intern(name));
    }
}

}  // namespace
}  // namespace VEK::Objects
