/*
 * Keeps the locations as a tree of linked nodes under one hidden top node. Each node points to its
 * parent, its first child and both neighbours, so searches walk down from a node through the child
 * lists and Top climbs the parent pointers. A new record is linked nowhere until AppendChild
 * places it; SetParent and SetParentId then move it within its tree, and Unlink takes it out. The
 * parentId field is kept beside the links and may name a parent that has not arrived yet.
 */
#include "core/LocationRecord.h"

#include <cstring>

#include "core/TextFields.h"

namespace ovram {

CLocationRecord::CLocationRecord(uint32_t i, const char* n, const char* d, uint32_t p)
    : id(i), parentId(p)
{
    (void)CopyTextField(name, n);
    (void)CopyTextField(description, d);
}

CLocationRecord* CLocationRecord::MakeTop()
{
    auto* t = new CLocationRecord();
    t->top_ = true;
    return t;
}

int CLocationRecord::SetName(const char* t) { return CopyTextField(name, t); }
int CLocationRecord::SetDescription(const char* t) { return CopyTextField(description, t); }
int CLocationRecord::SetContactName(const char* t) { return CopyTextField(contactName, t); }
int CLocationRecord::SetTelephone(const char* t) { return CopyTextField(telephone, t); }
int CLocationRecord::SetMobile(const char* t) { return CopyTextField(mobile, t); }
int CLocationRecord::SetEmail(const char* t) { return CopyTextField(email, t); }

CLocationRecord* CLocationRecord::GetParent() const
{
    return parent_ && !parent_->top_ ? parent_ : nullptr;
}

CLocationRecord* CLocationRecord::GetLastSibling()
{
    CLocationRecord* n = this;
    while (n->nextSibling_)
        n = n->nextSibling_;
    return n;
}

CLocationRecord* CLocationRecord::GetLastChild() const
{
    return firstChild_ ? firstChild_->GetLastSibling() : nullptr;
}

CLocationRecord* CLocationRecord::Top()
{
    CLocationRecord* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

// Searches depth first, this node before its children. The top node is never a hit, though its id
// is 0.
CLocationRecord* CLocationRecord::FindInSubtree(uint32_t wanted)
{
    if (!top_ && id == wanted)
        return this;
    for (CLocationRecord* c = firstChild_; c; c = c->nextSibling_)
        if (CLocationRecord* hit = c->FindInSubtree(wanted))
            return hit;
    return nullptr;
}

// Searches the own subtree first, so with a duplicate id the hit nearest below this node wins over
// one elsewhere in the tree.
CLocationRecord* CLocationRecord::FindInTree(uint32_t wanted)
{
    if (wanted == 0)
        return nullptr;
    if (CLocationRecord* hit = FindInSubtree(wanted))
        return hit;
    // The top node's subtree holds every root in list order.
    return Top()->FindInSubtree(wanted);
}

CLocationRecord* CLocationRecord::FindByNameInSubtree(const char* wanted)
{
    if (!wanted)
        return nullptr;
    if (!top_ && std::strcmp(name, wanted) == 0)
        return this;
    for (CLocationRecord* c = firstChild_; c; c = c->nextSibling_)
        if (CLocationRecord* hit = c->FindByNameInSubtree(wanted))
            return hit;
    return nullptr;
}

int CLocationRecord::IsStrictDescendant(uint32_t wanted)
{
    return wanted != id && FindInSubtree(wanted) ? 1 : 0;
}

int CLocationRecord::HasAncestor(uint32_t wanted) const
{
    for (const CLocationRecord* p = GetParent(); p; p = p->GetParent())
        if (p->id == wanted)
            return 1;
    return 0;
}

void CLocationRecord::Detach()
{
    if (!parent_)
        return;
    if (parent_->firstChild_ == this)
        parent_->firstChild_ = nextSibling_;
    if (prevSibling_)
        prevSibling_->nextSibling_ = nextSibling_;
    if (nextSibling_)
        nextSibling_->prevSibling_ = prevSibling_;
    parent_ = prevSibling_ = nextSibling_ = nullptr;
}

// Links only: the child must already be out of any other list, and its parentId is left to the
// caller.
void CLocationRecord::AppendChild(CLocationRecord* child)
{
    child->parent_ = this;
    child->nextSibling_ = nullptr;
    child->prevSibling_ = GetLastChild();
    if (child->prevSibling_)
        child->prevSibling_->nextSibling_ = child;
    else
        firstChild_ = child;
}

// A null parent means the top level. A node without a parent is its own Top, so every call on it
// gives -1; it has to enter a tree through AppendChild first.
int CLocationRecord::SetParent(CLocationRecord* p)
{
    CLocationRecord* top = Top();
    if (!p || p->top_)
        p = top;
    // An unchanged parent returns before Detach, which keeps the node's place among its siblings.
    if (p == parent_ || (parent_ && !p->top_ && !parent_->top_ && p->id == parent_->id))
        return 0;
    // A parent inside this location's own subtree would close a cycle, and a
    // parent of another tree cannot be reached by the walks of this one.
    if (p == this || (!p->top_ && FindInSubtree(p->id) == p) || p->Top() != top)
        return -1;
    Detach();
    parentId = 0;
    p->AppendChild(this);
    if (!p->top_)
        parentId = p->id;
    return 0;
}

// An unknown id gives a null parent and so the top level, but parentId still keeps the wanted id.
int CLocationRecord::SetParentId(uint32_t wanted)
{
    CLocationRecord* p = FindInTree(wanted);
    if (SetParent(p) != 0)
        return -1;
    parentId = wanted;
    return 0;
}

void CLocationRecord::Unlink()
{
    // Detach clears parent_, so it is saved here for the children. They go to the end of its list
    // in their order: with A, B, C and X, Y under B, unlinking B leaves A, C, X, Y.
    CLocationRecord* former = parent_;
    Detach();
    while (CLocationRecord* c = firstChild_) {
        // Step on before AppendChild, which overwrites the child's nextSibling_.
        firstChild_ = c->nextSibling_;
        c->parent_ = nullptr;
        c->prevSibling_ = c->nextSibling_ = nullptr;
        if (former) {
            former->AppendChild(c);
            c->parentId = former->top_ ? 0 : former->id;
        } else {
            c->parentId = 0;
        }
    }
    firstChild_ = nullptr;
}

} // namespace ovram
