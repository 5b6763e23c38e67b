#pragma once
// Something outside a document that keeps pointers to the document's objects: the canvas of each
// view on it, with its controllers' copies, grabbed and current objects and references. The
// document tells each of them when an object is replaced by another and when its objects or the
// document itself go, so that no view holds a freed object.
namespace zelmark {

class CDrawBase;
class CZelmarkDoc;

class CObjectHolder {
public:
    virtual ~CObjectHolder() = default;
    // `from` is about to be freed; `to` stands in its place.
    virtual void object_replaced(const CDrawBase* from, CDrawBase* to) = 0;
    // Every object of the document is about to be freed, or the document itself (`closing`): the
    // holder lets go of them (and of the document when it closes).
    virtual void objects_released(CZelmarkDoc* doc, bool closing) = 0;
};

} // namespace zelmark
