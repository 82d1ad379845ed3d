#pragma once
// A lazy, re-enumerable sequence: each enumeration calls the factory for a fresh generator, so
// the computation runs again from the start (and reads its source again). Works with range-for;
// leaving a loop early releases the generator, and with it whatever the computation held.
//
//   Sequence<int> evens([] { return CoEvens(10); });   // CoEvens returns Generator<int>
//   for (int x : evens) ...                            // runs CoEvens
//   for (int x : evens) ...                            // runs it again
//
// Factories should call a coroutine function that takes its inputs by value: a coroutine
// lambda with captures would outlive its closure.

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/routines/Generator.h"

namespace platform {

template <class T>
class Sequence {
public:
    using Enumerator = Generator<T>;
    using Factory = std::function<Generator<T>()>;

    // The empty sequence.
    Sequence() = default;
    explicit Sequence(Factory factory) : _factory(std::move(factory)) {}

    // Reads `list` where it is at every enumeration; the list must outlive the enumerations.
    static Sequence View(const std::vector<T>& list) {
        const std::vector<T>* p = &list;
        return Sequence([p] { return CoView(*p); });
    }
    // Owns a copy of `items`, shared by every copy of the sequence.
    static Sequence Own(std::vector<T> items) {
        auto shared = std::make_shared<const std::vector<T>>(std::move(items));
        return Sequence([shared] { return CoOwn(shared); });
    }

    // A fresh enumeration: MoveNext() / Current(); destroying it abandons the computation.
    Enumerator GetEnumerator() const { return _factory ? _factory() : Enumerator(); }

    class Sentinel {};
    class Iterator {
    public:
        explicit Iterator(Enumerator e) : _e(std::move(e)) { _more = _e.MoveNext(); }
        const T& operator*() const { return _e.Current(); }
        const T* operator->() const { return &_e.Current(); }
        Iterator& operator++() {
            _more = _e.MoveNext();
            return *this;
        }
        bool operator==(Sentinel) const { return !_more; }
        bool operator!=(Sentinel) const { return _more; }

    private:
        Enumerator _e;
        bool _more = false;
    };
    Iterator begin() const { return Iterator(GetEnumerator()); }
    Sentinel end() const { return {}; }

    std::vector<T> ToVector() const {
        std::vector<T> out;
        for (const T& x : *this)
            out.push_back(x);
        return out;
    }
    // Enumerates the whole sequence once.
    int Count() const {
        int n = 0;
        for (Enumerator e = GetEnumerator(); e.MoveNext();)
            ++n;
        return n;
    }

private:
    static Generator<T> CoView(const std::vector<T>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            co_yield list[i];
    }
    static Generator<T> CoOwn(std::shared_ptr<const std::vector<T>> items) {
        for (const T& x : *items)
            co_yield x;
    }

    Factory _factory;
};

}  // namespace platform
