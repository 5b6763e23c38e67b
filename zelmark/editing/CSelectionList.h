#pragma once
// A controller's selection: the objects of its kind that are selected, in selection order. It is
// the controller's own list until it is bound to its document's list of that kind, so that every
// view on a label works on the label's one selection.
#include <vector>

namespace zelmark {

class CDrawBase;

class CSelectionList {
public:
    using Items = std::vector<CDrawBase*>;
    using value_type = CDrawBase*;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;

    CSelectionList() = default;
    CSelectionList(const CSelectionList&) = delete;
    CSelectionList& operator=(const CSelectionList&) = delete;
    CSelectionList& operator=(const Items& items) {
        *list_ = items;
        return *this;
    }

    // Works on `shared` from now on (objects selected in the own list are carried over when
    // `shared` is empty); null returns to an empty own list.
    void bind(Items* shared) {
        if (shared == list_ || (!shared && list_ == &own_)) return;
        if (shared) {
            if (shared->empty()) shared->swap(own_);
            own_.clear();
            list_ = shared;
        } else {
            own_.clear();
            list_ = &own_;
        }
    }
    bool is_bound() const { return list_ != &own_; }

    const Items& items() const { return *list_; }
    operator const Items&() const { return *list_; }

    iterator begin() { return list_->begin(); }
    iterator end() { return list_->end(); }
    const_iterator begin() const { return list_->begin(); }
    const_iterator end() const { return list_->end(); }
    std::size_t size() const { return list_->size(); }
    bool empty() const { return list_->empty(); }
    CDrawBase* front() const { return list_->front(); }
    CDrawBase* back() const { return list_->back(); }
    CDrawBase* operator[](std::size_t i) const { return (*list_)[i]; }
    void push_back(CDrawBase* o) { list_->push_back(o); }
    void clear() { list_->clear(); }
    iterator erase(const_iterator it) { return list_->erase(it); }
    template <class It> iterator insert(const_iterator pos, It first, It last) {
        return list_->insert(pos, first, last);
    }

    friend bool operator==(const CSelectionList& a, const Items& b) { return *a.list_ == b; }

private:
    Items own_;
    Items* list_ = &own_;
};

} // namespace zelmark
