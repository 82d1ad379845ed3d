#pragma once
// Generic helpers over sequences and lists: random pick, random order, fixed-size chunks,
// ordered selections and pairwise zipping. Every result that is a sequence is lazy: nothing is
// computed until it is enumerated, and each enumeration computes afresh, reading the source
// again.
//
// A source is a platform::Sequence<T> or a std::vector<T>. A named vector is read where it is
// (it must outlive the enumerations, as any lazy view); a temporary vector is moved into the
// result.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/Guid.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/routines/Generator.h"
#include "platform/routines/Sequence.h"

class ListExtensions {
public:
    // One element drawn uniformly with the engine's random generator; T{} when `self` is empty
    // (an empty ref for Ref<T>).
    template <class T>
    static T Random(const std::vector<T>& self) {
        if (self.empty())
            return T{};
        return self[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(self.size())))];
    }

    // The elements in a new random order at every enumeration (fresh random GUIDs as sort keys).
    // The whole source is read before the first element comes out.
    template <class S>
    static auto Shuffle(S&& self) {
        auto source = ToSequence(std::forward<S>(self));
        using T = ElementOf<decltype(source)>;
        return platform::Sequence<T>([source] { return CoShuffle<T>(source); });
    }

    // Consecutive chunks of `size` elements, the last one shorter when the count is not a
    // multiple of `size`. A size below 1 logs an error and gives no chunks.
    template <class S>
    static auto Split(S&& self, int size) {
        auto source = ToSequence(std::forward<S>(self));
        using T = ElementOf<decltype(source)>;
        return platform::Sequence<std::vector<T>>([source, size] { return CoSplit<T>(source, size); });
    }

    // Every ordered selection of `elementNum` elements (every permutation when absent), in
    // lexicographic order of source positions. Each selection holds its elements, so it stays
    // valid after the enumeration moves on. Cost grows with the factorial of the count.
    template <class S>
    static auto Perm(S&& self, std::optional<int> elementNum = std::nullopt) {
        return PermOf(ToSequence(std::forward<S>(self)), elementNum);
    }

    // Pairs (element of self, element of other), as long as the shorter input. When self is
    // longer, one element more of it is read than is paired. Ending or abandoning the
    // enumeration releases self's enumerator first, then other's.
    template <class S1, class S2>
    static auto ZipPair(S1&& self, S2&& other) {
        auto a = ToSequence(std::forward<S1>(self));
        auto b = ToSequence(std::forward<S2>(other));
        using T1 = ElementOf<decltype(a)>;
        using T2 = ElementOf<decltype(b)>;
        return platform::Sequence<std::pair<T1, T2>>([a, b] { return CoZipPair<T1, T2>(a, b); });
    }

private:
    template <class Seq>
    struct ElementTraits;
    template <class T>
    struct ElementTraits<platform::Sequence<T>> {
        using Type = T;
    };
    template <class Seq>
    using ElementOf = typename ElementTraits<Seq>::Type;

    template <class T>
    static platform::Sequence<T> ToSequence(const platform::Sequence<T>& s) {
        return s;
    }
    template <class T>
    static platform::Sequence<T> ToSequence(const std::vector<T>& v) {
        return platform::Sequence<T>::View(v);
    }
    template <class T>
    static platform::Sequence<T> ToSequence(std::vector<T>&& v) {
        return platform::Sequence<T>::Own(std::move(v));
    }

    template <class T>
    static platform::Generator<T> CoShuffle(platform::Sequence<T> self) {
        std::vector<std::pair<platform::Guid, T>> keyed;
        for (const T& x : self)
            keyed.emplace_back(platform::Guid::NewGuid(), x);
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& entry : keyed)
            co_yield entry.second;
    }

    template <class T>
    static platform::Generator<std::vector<T>> CoSplit(platform::Sequence<T> self, int size) {
        if (size < 1) {
            platform::Log::Error(
                platform::Str("[ListExtensions] Split: the chunk size must be at least 1, got ", size));
            co_return;
        }
        std::vector<T> all = self.ToVector();
        for (std::size_t start = 0; start < all.size(); start += static_cast<std::size_t>(size)) {
            std::size_t end = std::min(all.size(), start + static_cast<std::size_t>(size));
            co_yield std::vector<T>(all.begin() + static_cast<std::ptrdiff_t>(start),
                                    all.begin() + static_cast<std::ptrdiff_t>(end));
        }
    }

    template <class T>
    static platform::Sequence<platform::Sequence<T>> PermOf(platform::Sequence<T> self,
                                                            std::optional<int> elementNum) {
        return platform::Sequence<platform::Sequence<T>>(
            [self, elementNum] { return CoPerm<T>(self, elementNum); });
    }

    template <class T>
    static platform::Generator<platform::Sequence<T>> CoPerm(platform::Sequence<T> self,
                                                             std::optional<int> elementNum) {
        const int n = elementNum ? *elementNum : self.Count();
        if (n == 0) {
            co_yield platform::Sequence<T>();
            co_return;
        }
        int position = 0;
        for (const T& element : self) {
            const T head = element;
            platform::Sequence<T> rest([self, position] { return CoWithoutPosition<T>(self, position); });
            for (const platform::Sequence<T>& tail : PermOf(rest, n - 1)) {
                std::vector<T> chosen;
                chosen.push_back(head);
                for (const T& x : tail)
                    chosen.push_back(x);
                co_yield platform::Sequence<T>::Own(std::move(chosen));
            }
            ++position;
        }
    }

    // The source filtered afresh by position, not by value: equal elements stay distinct.
    template <class T>
    static platform::Generator<T> CoWithoutPosition(platform::Sequence<T> self, int skipped) {
        int position = 0;
        for (const T& x : self) {
            if (position++ != skipped)
                co_yield x;
        }
    }

    template <class T1, class T2>
    static platform::Generator<std::pair<T1, T2>> CoZipPair(platform::Sequence<T1> self,
                                                            platform::Sequence<T2> other) {
        // Declared in this order so that an abandoned enumeration destroys self's first.
        auto otherEnumerator = other.GetEnumerator();
        auto selfEnumerator = self.GetEnumerator();
        while (selfEnumerator.MoveNext() && otherEnumerator.MoveNext())
            co_yield std::pair<T1, T2>(selfEnumerator.Current(), otherEnumerator.Current());
        selfEnumerator.Release();
        otherEnumerator.Release();
    }
};
