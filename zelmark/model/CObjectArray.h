#pragma once
// The document's list of the objects of one kind: it owns them, keeps them in creation or file
// order (the drawing order within the kind), and hands out object numbers from a counter that
// never decreases.
#include <algorithm>
#include <memory>

#include "platform/archive/OwningList.h"
#include "platform/errors/Allocate.h"

namespace zelmark {

class CDrawBase;

// A per-kind list seen without its object class.
class CObjectList {
public:
    virtual ~CObjectList() = default;
    virtual int get_count() const = 0;
    virtual CDrawBase* get_object(int index) const = 0;
    virtual int next_free_number() = 0;
};

template <class T> class CObjectArray : public CObjectList {
public:
    CObjectArray() = default;
    CObjectArray(const CObjectArray&) = delete;
    CObjectArray& operator=(const CObjectArray&) = delete;

    int get_count() const override { return static_cast<int>(list.size()); }
    CDrawBase* get_object(int index) const override { return get_at(index); }
    T* get_at(int index) const {
        return index >= 0 && index < get_count() ? list[static_cast<std::size_t>(index)].get() : nullptr;
    }
    // Takes the object over and appends it.
    T* append(std::unique_ptr<T> object) { return list.append(std::move(object)); }
    // Deletes every object.
    void remove_all() { list.clear(); }

    // Increments the counter until no object of the list carries it as its id, and returns it.
    int next_free_number() override {
        do {
            ++number_counter;
        } while (std::any_of(list.begin(), list.end(),
                             [this](const std::unique_ptr<T>& p) { return p->get_id() == number_counter; }));
        return number_counter;
    }

    platform::OwningList<T> list;
    int number_counter = 0;

protected:
    // A new object of class U appended to the list; `alloc_code` is thrown when it cannot be made.
    template <class U> U* create(std::uint32_t alloc_code) {
        std::unique_ptr<U> p = platform::allocate<U>(alloc_code);
        U* raw = p.get();
        list.push_back(std::move(p));
        return raw;
    }
};

} // namespace zelmark
