#pragma once
// A location of the location tree. The root-level locations are the children
// of a hidden top node the data store owns, so every location has a parent
// pointer; GetParent hides the top node.

#include <cstdint>

namespace ovram {

class CLocationRecord {
public:
    CLocationRecord(uint32_t id, const char* name, const char* description, uint32_t parentId);
    CLocationRecord(const CLocationRecord&) = delete;
    CLocationRecord& operator=(const CLocationRecord&) = delete;

    // The hidden top node of a tree (id 0).
    static CLocationRecord* MakeTop();
    bool IsTop() const { return top_; }

    int SetName(const char* text);
    int SetDescription(const char* text);
    int SetContactName(const char* text);
    int SetTelephone(const char* text);
    int SetMobile(const char* text);
    int SetEmail(const char* text);

    CLocationRecord* GetParent() const;
    CLocationRecord* GetFirstChild() const { return firstChild_; }
    CLocationRecord* GetChildren() const { return firstChild_; }
    CLocationRecord* GetNextSibling() const { return nextSibling_; }
    CLocationRecord* GetPrevSibling() const { return prevSibling_; }
    CLocationRecord* GetLastSibling();
    CLocationRecord* GetLastChild() const;

    CLocationRecord* FindInTree(uint32_t id);
    CLocationRecord* FindInSubtree(uint32_t id);
    CLocationRecord* FindByNameInSubtree(const char* name);
    int IsStrictDescendant(uint32_t id);
    int HasAncestor(uint32_t id) const;

    // -1 when the new parent is not in this tree or lies in this location's
    // own subtree (the tree would become a cycle); nothing changes then.
    [[nodiscard]] int SetParent(CLocationRecord* parent);
    // SetParent with the location of that id (or the top when it has not
    // arrived yet); the parent id is then the given id. -1 for a cycle.
    [[nodiscard]] int SetParentId(uint32_t id);
    void AppendChild(CLocationRecord* child);
    // Removes this location from the tree; its children move up to its parent.
    void Unlink();

    uint32_t generation = 0;
    uint32_t id = 0;
    uint32_t parentId = 0;
    char name[21] = {};
    char description[61] = {};
    uint32_t mapId = 0;
    char contactName[21] = {};
    char telephone[21] = {};
    char mobile[21] = {};
    char email[61] = {};
    int inScope = 1;
    uint32_t treeItem = 0, worstStateA = 0, worstStateB = 0; // kept by the views

private:
    CLocationRecord() = default;
    CLocationRecord* Top();
    void Detach(); // out of parent and siblings, subtree kept

    bool top_ = false;
    CLocationRecord* parent_ = nullptr;
    CLocationRecord* firstChild_ = nullptr;
    CLocationRecord* nextSibling_ = nullptr;
    CLocationRecord* prevSibling_ = nullptr;
};

} // namespace ovram
