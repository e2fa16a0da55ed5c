// Report lists: columns, rows with item data, images and check boxes, custom-drawn cells.
//
// The rows are plain data in the list's own model, shown by a tree view
// without branches. The alarm lists hold thousands of rows and take a new
// one for every notification: a row here is one block of its cells' texts
// and pictures rather than a widget item, a cell's text is kept as the
// program gave it, and a sort reorders the rows in one step while the
// selection and the focus follow their rows (the rows stay readable while
// the comparison runs).

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAccessible>
#include <QCursor>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeView>

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <numeric>
#include <optional>
#include <set>
#include <span>
#include <string>

#include "platform/ImageList.h"
#include "platform/detail/ControlKinds.h"

namespace ovram::ui {

using detail::FromQString;
using detail::Printable;
using detail::ToQString;

namespace {

} // namespace

std::string CellShownText(std::string_view text) { return FromQString(Printable(ToQString(text))); }

namespace {

// The characters a new row makes room for per column.
constexpr std::size_t kCharsPerCell = 16;

// The cells of a row in one block: a slot per cell (where its text ends,
// its picture), then the texts one after another. A row of the alarm lists
// is then one allocation instead of one per cell and a vector per kind.
// Cells past the last slot are empty and have no picture.
class RowCells {
public:
    int Count() const { return count_; }

    // The block of a row that went, for a new row to reuse.
    std::string TakeBlock()
    {
        count_ = 0;
        std::string block = std::move(buf_);
        buf_ = std::string();
        block.clear();
        return block;
    }
    // Reuses a block (its memory; not its contents) for a row without cells.
    void Adopt(std::string block)
    {
        if (count_ != 0)
            return;
        buf_ = std::move(block);
        buf_.clear();
    }

    std::string_view Text(int column) const
    {
        if (column < 0 || column >= count_)
            return {};
        const std::uint32_t begin = column == 0 ? 0 : SlotAt(column - 1).end;
        return {buf_.data() + CharsBegin() + begin, SlotAt(column).end - begin};
    }
    int Image(int column) const { return column >= 0 && column < count_ ? SlotAt(column).image : -1; }

    void SetText(int column, std::string_view text)
    {
        Grow(column + 1);
        const std::uint32_t begin = column == 0 ? 0 : SlotAt(column - 1).end;
        const std::uint32_t end = SlotAt(column).end;
        // The texts after the cell move by the change of its length; the
        // library's general replace costs more than a row's other work.
        const std::size_t at = CharsBegin() + begin;
        const std::size_t oldLength = end - begin;
        const std::size_t tail = buf_.size() - at - oldLength;
        if (text.size() > oldLength)
            buf_.resize(buf_.size() + (text.size() - oldLength));
        char* p = buf_.data() + at;
        if (text.size() != oldLength && tail != 0)
            std::memmove(p + text.size(), p + oldLength, tail);
        if (text.size() < oldLength)
            buf_.resize(buf_.size() - (oldLength - text.size()));
        if (!text.empty())
            std::memcpy(buf_.data() + at, text.data(), text.size());
        const auto delta = static_cast<std::uint32_t>(text.size()) - (end - begin); // modulo 2^32
        for (int c = column; c < count_; ++c) {
            Slot s = SlotAt(c);
            s.end += delta;
            PutSlot(c, s);
        }
    }
    // The texts of the cells from `first` on. A new row (nothing written
    // from `first` on yet) takes them in one append at the end of its block,
    // the slots after them moving once; a row with texts there is written
    // cell by cell.
    void SetTexts(int first, std::span<const std::string_view> texts)
    {
        if (texts.empty())
            return;
        const int last = first + static_cast<int>(texts.size()) - 1;
        Grow(last + 1);
        const std::uint32_t begin = first == 0 ? 0 : SlotAt(first - 1).end;
        if (SlotAt(count_ - 1).end != begin) {
            for (std::size_t i = 0; i < texts.size(); ++i)
                SetText(first + static_cast<int>(i), texts[i]);
            return;
        }
        std::size_t total = 0;
        for (const std::string_view t : texts)
            total += t.size();
        buf_.reserve(buf_.size() + total);
        std::uint32_t end = begin;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            buf_.append(texts[i]);
            end += static_cast<std::uint32_t>(texts[i].size());
            Slot s = SlotAt(first + static_cast<int>(i));
            s.end = end;
            PutSlot(first + static_cast<int>(i), s);
        }
        for (int c = last + 1; c < count_; ++c) {
            Slot s = SlotAt(c);
            s.end = end;
            PutSlot(c, s);
        }
    }
    void SetImage(int column, int image)
    {
        Grow(column + 1);
        Slot s = SlotAt(column);
        s.image = image;
        PutSlot(column, s);
    }
    // A column inserted before the cell at `at` (nothing when the row has no
    // cell there yet).
    void InsertSlot(int at)
    {
        if (at < 0 || at >= count_)
            return;
        const Slot empty{at == 0 ? 0 : SlotAt(at - 1).end, -1};
        buf_.insert(static_cast<std::size_t>(at) * sizeof(Slot), reinterpret_cast<const char*>(&empty), sizeof empty);
        ++count_;
    }
    void RemoveSlot(int at)
    {
        if (at < 0 || at >= count_)
            return;
        const std::uint32_t begin = at == 0 ? 0 : SlotAt(at - 1).end;
        const std::uint32_t length = SlotAt(at).end - begin;
        buf_.erase(CharsBegin() + begin, length);
        for (int c = at + 1; c < count_; ++c) {
            Slot s = SlotAt(c);
            s.end -= length;
            PutSlot(c, s);
        }
        buf_.erase(static_cast<std::size_t>(at) * sizeof(Slot), sizeof(Slot));
        --count_;
    }
    // A new row's slots for `columns` cells, all empty, and room for `chars`
    // characters: the texts written next go in after the slots without
    // moving them or the block.
    void Open(int columns, std::size_t chars)
    {
        buf_.reserve(static_cast<std::size_t>(columns) * sizeof(Slot) + chars);
        Grow(columns);
    }

private:
    struct Slot {
        std::uint32_t end;
        std::int32_t image;
    };
    std::size_t CharsBegin() const { return static_cast<std::size_t>(count_) * sizeof(Slot); }
    Slot SlotAt(int c) const
    {
        Slot s;
        std::memcpy(&s, buf_.data() + static_cast<std::size_t>(c) * sizeof(Slot), sizeof s);
        return s;
    }
    void PutSlot(int c, const Slot& s) { std::memcpy(buf_.data() + static_cast<std::size_t>(c) * sizeof(Slot), &s, sizeof s); }
    // Slots up to `count` cells, the new ones empty.
    void Grow(int count)
    {
        if (count <= count_)
            return;
        const Slot empty{count_ == 0 ? 0 : SlotAt(count_ - 1).end, -1};
        const int from = count_;
        buf_.insert(CharsBegin(), static_cast<std::size_t>(count - from) * sizeof(Slot), '\0');
        count_ = count;
        for (int c = from; c < count; ++c)
            PutSlot(c, empty);
    }

    std::string buf_;
    int count_ = 0;
};

struct ListRow {
    RowCells cells;
    std::intptr_t data = 0;
    int indent = 0;
    bool checked = false;

    std::string_view Text(int column) const { return cells.Text(column); }
    int Image(int column) const { return cells.Image(column); }
};

// The rows of a list. A row stays in the slot it was first put in (its
// number, which a search by item data remembers) while the list's order is
// kept as the rows' numbers in blocks of 64 to 128: a row taken from or put
// into the middle of a long list (the trap log sorted by another column
// than its number, where the row each notification replaces lies anywhere)
// moves a few hundred bytes of numbers in its block, not rows and not half
// the list. A row's index is found from its number through its slot, which
// names its block, and a look along the block's numbers; an index's row by
// halving the blocks' first indexes. The slots are a cache line each, so a
// row met out of the cache costs one line.
class RowStore {
public:
    using Id = std::uint32_t;
    static constexpr std::size_t kBlock = 64;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    ListRow& operator[](std::size_t i) { return SlotOf(IdAt(i)).row; }
    const ListRow& operator[](std::size_t i) const { return SlotOf(IdAt(i)).row; }
    ListRow& ById(Id id) { return SlotOf(id).row; }
    const ListRow& ById(Id id) const { return SlotOf(id).row; }

    // The number of the row at index i.
    Id IdAt(std::size_t i) const
    {
        const std::size_t p = PositionOf(i);
        return blocks_[order_[p]].ids[i - starts_[p]];
    }
    // The index of the row with number id; size() when no row has it.
    std::size_t IndexOf(Id id) const
    {
        if (id >= slotCount_ || SlotOf(id).block == kFree)
            return size_;
        const Block& block = blocks_[SlotOf(id).block];
        const auto at = std::find(block.ids.begin(), block.ids.end(), id);
        if (at == block.ids.end())
            return size_;
        return starts_[block.position] + static_cast<std::size_t>(at - block.ids.begin());
    }

    // Puts a row in before index `at` (size(): at the end); its number.
    Id insert(std::size_t at, ListRow row)
    {
        if (order_.empty())
            AddBlock(0, 0);
        // A row at the end goes into the last block.
        const std::size_t p = at == size_ ? order_.size() - 1 : PositionOf(at);
        const std::uint32_t b = order_[p];
        const Id id = NewSlot(std::move(row), b);
        std::vector<Id>& ids = blocks_[b].ids;
        ids.insert(ids.begin() + static_cast<std::ptrdiff_t>(at - starts_[p]), id);
        ++size_;
        for (std::size_t k = p + 1; k < starts_.size(); ++k)
            ++starts_[k];
        if (ids.size() > 2 * kBlock)
            Split(p);
        return id;
    }
    void erase(std::size_t at)
    {
        const std::size_t p = PositionOf(at);
        const std::uint32_t b = order_[p];
        std::vector<Id>& ids = blocks_[b].ids;
        const auto k = static_cast<std::ptrdiff_t>(at - starts_[p]);
        FreeSlot(ids[static_cast<std::size_t>(k)]);
        ids.erase(ids.begin() + k);
        --size_;
        for (std::size_t q = p + 1; q < starts_.size(); ++q)
            --starts_[q];
        if (ids.empty() && order_.size() > 1) {
            order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(p));
            starts_.erase(starts_.begin() + static_cast<std::ptrdiff_t>(p));
            freeBlocks_.push_back(b);
            Reposition(p);
        }
    }
    void clear()
    {
        chunks_.clear();
        slotCount_ = 0;
        freeSlots_.clear();
        blocks_.clear();
        freeBlocks_.clear();
        order_.clear();
        starts_.clear();
        size_ = 0;
    }
    // Puts the rows in a new order: the row at index i is the one that was
    // at order[i]. The rows stay in their slots, with their numbers.
    void Reorder(const std::vector<int>& order)
    {
        std::vector<Id> was;
        was.reserve(size_);
        ForEachId([&](Id id) { was.push_back(id); });
        const std::size_t n = size_;
        order_.clear();
        starts_.clear();
        for (Block& block : blocks_)
            block.ids.clear();
        freeBlocks_.clear();
        for (std::uint32_t b = static_cast<std::uint32_t>(blocks_.size()); b-- > 0;)
            freeBlocks_.push_back(b);
        for (std::size_t i = 0; i < n; i += kBlock) {
            const std::uint32_t b = AddBlock(order_.size(), i);
            std::vector<Id>& ids = blocks_[b].ids;
            for (std::size_t k = i; k < std::min(n, i + kBlock); ++k) {
                const Id id = was[static_cast<std::size_t>(order[k])];
                ids.push_back(id);
                SlotOf(id).block = b;
            }
        }
        size_ = n;
    }
    // Each row's number, in no order (the order of their slots, which a
    // walk meets out of the cache less than the list's).
    template <class F>
    void ForEachUnordered(F f) const
    {
        for (Id id = 0; id < slotCount_; ++id)
            if (SlotOf(id).block != kFree)
                f(id);
    }
    template <class F>
    void ForEachId(F f) const
    {
        for (const std::uint32_t b : order_)
            for (const Id id : blocks_[b].ids)
                f(id);
    }

    template <class Store, class Row>
    class Iter {
    public:
        Iter(Store* store, std::size_t p, std::size_t k) : store_(store), p_(p), k_(k) { Settle(); }
        Row& operator*() const { return store_->SlotOf(store_->blocks_[store_->order_[p_]].ids[k_]).row; }
        Iter& operator++()
        {
            ++k_;
            Settle();
            return *this;
        }
        bool operator!=(const Iter& o) const { return p_ != o.p_ || k_ != o.k_; }

    private:
        void Settle()
        {
            while (p_ < store_->order_.size() && k_ >= store_->blocks_[store_->order_[p_]].ids.size()) {
                ++p_;
                k_ = 0;
            }
        }
        Store* store_;
        std::size_t p_, k_;
    };
    using iterator = Iter<RowStore, ListRow>;
    using const_iterator = Iter<const RowStore, const ListRow>;
    iterator begin() { return {this, 0, 0}; }
    iterator end() { return {this, order_.size(), 0}; }
    const_iterator begin() const { return {this, 0, 0}; }
    const_iterator end() const { return {this, order_.size(), 0}; }

private:
    static constexpr std::uint32_t kFree = std::numeric_limits<std::uint32_t>::max();
    // A row and the block that holds its number (kFree: no row), in one cache line.
    struct alignas(64) Slot {
        ListRow row;
        std::uint32_t block = kFree;
    };
    struct Block {
        std::vector<Id> ids;
        std::size_t position = 0; // in order_
    };

    // The position in order_ of the block holding index i.
    std::size_t PositionOf(std::size_t i) const
    {
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), i);
        return static_cast<std::size_t>(it - starts_.begin()) - 1;
    }
    Id NewSlot(ListRow row, std::uint32_t block)
    {
        Id id;
        if (!freeSlots_.empty()) {
            id = freeSlots_.back();
            freeSlots_.pop_back();
        } else {
            // The slots come a chunk at a time, and stay where they are:
            // one growing array would move every row, and fetch fresh
            // memory from the system each time it grew.
            if (slotCount_ % kChunk == 0)
                chunks_.push_back(std::make_unique<Slot[]>(kChunk));
            id = slotCount_++;
        }
        Slot& slot = SlotOf(id);
        slot.row = std::move(row);
        slot.block = block;
        return id;
    }
    void FreeSlot(Id id)
    {
        SlotOf(id).row = ListRow();
        SlotOf(id).block = kFree;
        freeSlots_.push_back(id);
    }
    // An empty block at position p of order_, its first row's index `start`.
    std::uint32_t AddBlock(std::size_t p, std::size_t start)
    {
        std::uint32_t b;
        if (!freeBlocks_.empty()) {
            b = freeBlocks_.back();
            freeBlocks_.pop_back();
        } else {
            b = static_cast<std::uint32_t>(blocks_.size());
            blocks_.emplace_back();
        }
        blocks_[b].ids.clear();
        blocks_[b].ids.reserve(2 * kBlock + 1);
        order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(p), b);
        starts_.insert(starts_.begin() + static_cast<std::ptrdiff_t>(p), static_cast<std::uint32_t>(start));
        Reposition(p);
        return b;
    }
    // The blocks from position p on learn their positions.
    void Reposition(std::size_t p)
    {
        for (; p < order_.size(); ++p)
            blocks_[order_[p]].position = p;
    }
    void Split(std::size_t p)
    {
        const std::uint32_t b = AddBlock(p + 1, starts_[p] + kBlock);
        std::vector<Id>& full = blocks_[order_[p]].ids;
        std::vector<Id>& half = blocks_[b].ids;
        half.assign(full.begin() + kBlock, full.end());
        full.resize(kBlock);
        for (const Id id : half)
            SlotOf(id).block = b;
    }

    static constexpr std::size_t kChunk = 256;
    Slot& SlotOf(Id id) { return chunks_[id / kChunk][id % kChunk]; }
    const Slot& SlotOf(Id id) const { return chunks_[id / kChunk][id % kChunk]; }

    std::vector<std::unique_ptr<Slot[]>> chunks_;
    Id slotCount_ = 0; // the slots made, in use or free
    std::vector<Id> freeSlots_;
    std::vector<Block> blocks_; // by their numbers, in no order
    std::vector<std::uint32_t> freeBlocks_;
    std::vector<std::uint32_t> order_; // the blocks' numbers in the list's order
    std::vector<std::uint32_t> starts_; // index of each block's first row, in that order
    std::size_t size_ = 0;
};

// The rows of each item data, for the lists that look rows up by their data:
// how many rows hold it, and the number of the row when it is one and known
// (a row that shared its data with another that went is found by a walk the
// first time). One table of entries side by side, found by a look from the
// data's hashed home slot: a search meets one cache line, where a table of
// linked entries meets two, and a row added or taken out costs no trip to
// the heap.
class DataIndex {
public:
    static constexpr RowStore::Id kUnknown = std::numeric_limits<RowStore::Id>::max();
    struct Entry {
        std::intptr_t data = 0;
        RowStore::Id row = kUnknown;
        int count = 0; // 0: a free slot
    };

    Entry* Find(std::intptr_t data)
    {
        if (table_.empty())
            return nullptr;
        for (std::size_t i = Home(data);; i = (i + 1) & Mask()) {
            Entry& e = table_[i];
            if (e.count == 0)
                return nullptr;
            if (e.data == data)
                return &e;
        }
    }
    // The entry of the data, a new one (count 0) when there was none.
    Entry& Add(std::intptr_t data)
    {
        if (!Roomy(used_ + 1))
            Grow(std::max<std::size_t>(16, 2 * table_.size()));
        std::size_t i = Home(data);
        for (; table_[i].count != 0; i = (i + 1) & Mask())
            if (table_[i].data == data)
                return table_[i];
        ++used_;
        table_[i] = Entry{data, kUnknown, 0};
        return table_[i];
    }
    // Frees an entry found: the entries after it that would no longer be
    // found from their homes move back into the gap.
    void Remove(Entry& entry)
    {
        auto gap = static_cast<std::size_t>(&entry - table_.data());
        for (std::size_t j = (gap + 1) & Mask(); table_[j].count != 0; j = (j + 1) & Mask()) {
            const std::size_t home = Home(table_[j].data);
            // Whether the gap lies on the way from j's home to j.
            if (((j - home) & Mask()) >= ((j - gap) & Mask())) {
                table_[gap] = table_[j];
                gap = j;
            }
        }
        table_[gap] = Entry();
        --used_;
    }
    void clear()
    {
        table_.clear();
        used_ = 0;
    }
    // Room for `count` data without growing on the way.
    void Reserve(std::size_t count)
    {
        std::size_t size = std::max<std::size_t>(16, table_.size());
        while (!Roomy(count, size))
            size *= 2;
        if (size != table_.size())
            Grow(size);
    }

private:
    // At most three quarters full, so that a look ends soon.
    bool Roomy(std::size_t count) const { return Roomy(count, table_.size()); }
    static bool Roomy(std::size_t count, std::size_t size) { return 4 * count <= 3 * size; }
    std::size_t Mask() const { return table_.size() - 1; }
    std::size_t Home(std::intptr_t data) const
    {
        // Fibonacci hashing: the high bits of the product mix every bit of the data.
        return static_cast<std::size_t>((static_cast<std::uint64_t>(data) * 0x9E3779B97F4A7C15ULL) >> shift_);
    }
    void Grow(std::size_t size)
    {
        std::vector<Entry> old = std::move(table_);
        table_.assign(size, Entry());
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(size));
        used_ = 0;
        for (const Entry& e : old)
            if (e.count != 0)
                Add(e.data) = e;
    }

    std::vector<Entry> table_; // a power of two long
    std::size_t used_ = 0;
    unsigned shift_ = 64;
};

struct ListColumn {
    QString title;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    QIcon icon;
};

class ListModel final : public QAbstractItemModel {
public:
    ListModel(Window::Impl& d, QAbstractItemView* view)
        : QAbstractItemModel(view), d_(d), view_(view), alive_(d.token)
    {
    }

    int Rows() const { return static_cast<int>(rows_.size()); }
    // The rows the view knows of: all but those added on top or at the end
    // since the last announcement, and with the rows on top that went since
    // then and that the view still counts.
    int Shown() const { return Rows() - top_ - newAtEnd_; }
    bool IsShown(int row) const { return row >= top_ && row < top_ + Shown(); }
    int Columns() const { return static_cast<int>(columns_.size()); }
    bool HasRow(int row) const { return row >= 0 && row < Rows(); }
    bool HasColumn(int column) const { return column >= 0 && column < Columns(); }
    ListRow& Row(int row) { return rows_[static_cast<std::size_t>(row)]; }
    const ListRow& Row(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    ListColumn& Column(int column) { return columns_[static_cast<std::size_t>(column)]; }
    const ListColumn& Column(int column) const { return columns_[static_cast<std::size_t>(column)]; }
    bool CheckBoxes() const { return !alive_.expired() && d_.checkBoxes; }

    // The view laid out its rows (it paints each anew) or painted them.
    void LaidOut() { layoutPending_ = false; }
    void Painted() { repaintAsked_ = false; }

    // Tells the view of the rows added on top or at the end since the last
    // announcement, in one notice for each end, and of the rows on top it
    // still counts that went.
    void Announce()
    {
        if (top_ == 0 && newAtEnd_ == 0)
            return;
        std::optional<QuietScope> quiet;
        if (!alive_.expired())
            quiet.emplace(d_);
        layoutPending_ = true;
        if (top_ > 0) {
            beginInsertRows(QModelIndex(), 0, top_ - 1);
            top_ = 0;
            endInsertRows();
        } else if (top_ < 0) {
            beginRemoveRows(QModelIndex(), 0, -top_ - 1);
            top_ = 0;
            endRemoveRows();
        }
        if (newAtEnd_ > 0) {
            const int first = Shown();
            beginInsertRows(QModelIndex(), first, first + newAtEnd_ - 1);
            newAtEnd_ = 0;
            endInsertRows();
        }
    }

    void InsertRow(int at, ListRow row)
    {
        // A burst of rows on top (a notification each) or at the end (a page
        // listed) reaches the view as one insertion, when the events are
        // next handled or the program first asks the view about its rows:
        // a notice per row costs more than the row.
        const bool onTop = at == 0, atEnd = !onTop && at == Rows();
        if (onTop || atEnd) {
            Indexed(rows_.insert(static_cast<std::size_t>(at), std::move(row)));
            if (onTop) {
                // Where the view still counts a row on top that went, the
                // new row takes its place there.
                if (top_++ < 0)
                    Repaint();
            } else {
                ++newAtEnd_;
            }
            if (top_ > 0 || newAtEnd_ > 0)
                PostAnnouncement();
            return;
        }
        Announce();
        layoutPending_ = true;
        beginInsertRows(QModelIndex(), at, at);
        Indexed(rows_.insert(static_cast<std::size_t>(at), std::move(row)));
        endInsertRows();
    }

    void RemoveRow(int at)
    {
        if (TakeOutUnannounced(at))
            return;
        Announce();
        layoutPending_ = true;
        beginRemoveRows(QModelIndex(), at, at);
        Unindexed(Row(at));
        Spare(Row(at));
        rows_.erase(static_cast<std::size_t>(at));
        endRemoveRows();
    }

    // Takes out a row without telling the view of a removal, which would
    // have it lay out every row again at its next refresh (the trap log,
    // full, replaces its oldest row for every new one, wherever a sort put
    // it): a row not announced yet just goes; a shown row's place goes to
    // the rows above it, which move down one in the view, and the view
    // counts a row on top more until the next row added on top takes that
    // place or the view is told at the next announcement. Not while an
    // assistive reader listens (it keeps the view's cells by their place),
    // nor when the view keeps something of the row that goes (selected,
    // current): the view is told then. False when the view was not spared.
    bool TakeOutUnannounced(int at)
    {
        if (at < top_) {
            --top_;
        } else if (at >= top_ + Shown()) {
            --newAtEnd_;
        } else {
            if (alive_.expired() || QAccessible::isActive() || !MoveDownAbove(at - top_))
                return false;
            --top_;
            Repaint();
            PostAnnouncement();
        }
        Unindexed(Row(at));
        Spare(Row(at));
        rows_.erase(static_cast<std::size_t>(at));
        return true;
    }

    // A block a row that went left, or an empty one.
    std::string SpareBlock()
    {
        if (spare_.empty())
            return {};
        std::string block = std::move(spare_.back());
        spare_.pop_back();
        return block;
    }

    void Clear()
    {
        beginResetModel();
        // The rows' blocks are kept for the rows listed next (a list emptied
        // is usually listed again at its size, and the trap log replaces a
        // row for each new one): handed back to the heap, each new row would
        // fetch one again, which costs more than the rest of listing it.
        for (ListRow& r : rows_)
            Spare(r);
        rows_.clear();
        top_ = newAtEnd_ = 0;
        byData_.clear();
        endResetModel();
    }

    void SetData(int row, std::intptr_t data)
    {
        ListRow& r = Row(row);
        Unindexed(r);
        r.data = data;
        Indexed(rows_.IdAt(static_cast<std::size_t>(row)));
    }

    // The first row after startAfter holding the item data, -1 when none.
    // The lists that look rows up by their data (the trap log finds the row
    // each new notification replaces, wherever a sort put it) find a row
    // that holds its data alone without walking the list.
    int FindData(std::intptr_t data, int startAfter) const
    {
        if (!indexing_) {
            indexing_ = true;
            byData_.Reserve(rows_.size());
            rows_.ForEachUnordered([this](RowStore::Id id) { Indexed(id); });
        }
        DataIndex::Entry* found = byData_.Find(data);
        if (found == nullptr)
            return -1;
        DataIndex::Entry& entry = *found;
        if (entry.count == 1 && entry.row != DataIndex::kUnknown) {
            const int at = static_cast<int>(rows_.IndexOf(entry.row));
            if (at < Rows() && rows_.ById(entry.row).data == data)
                return at > startAfter ? at : -1;
        }
        for (int r = std::max(0, startAfter + 1); r < Rows(); ++r)
            if (Row(r).data == data) {
                // The one row of its data: remembered for the next search.
                if (entry.count == 1)
                    entry.row = rows_.IdAt(static_cast<std::size_t>(r));
                return r;
            }
        return -1;
    }

    void InsertColumn(int at, ListColumn column)
    {
        Announce();
        beginInsertColumns(QModelIndex(), at, at);
        columns_.insert(columns_.begin() + at, std::move(column));
        for (ListRow& r : rows_)
            r.cells.InsertSlot(at);
        endInsertColumns();
    }

    void RemoveColumn(int at)
    {
        Announce();
        beginRemoveColumns(QModelIndex(), at, at);
        columns_.erase(columns_.begin() + at);
        for (ListRow& r : rows_)
            r.cells.RemoveSlot(at);
        endRemoveColumns();
    }

    // A cell (column -1: the whole row) changed: the view repaints it.
    void Changed(int row, int column)
    {
        // The view lays out and paints every row anyway, or repaints all it
        // shows: a notice per cell would be dropped (and it kept a burst of
        // new rows costing a signal per cell).
        if (Columns() == 0 || layoutPending_ || repaintAsked_ || !IsShown(row))
            return;
        const int first = column < 0 ? 0 : column;
        const int last = column < 0 ? Columns() - 1 : column;
        emit dataChanged(createIndex(row - top_, first), createIndex(row - top_, last));
    }

    void HeaderChanged(int column) { emit headerDataChanged(Qt::Horizontal, column, column); }

    // Sets a row's check box; a change is reported to the owner as the
    // check box's state bits (the program's own changes too, as lists do).
    void SetChecked(int row, bool checked)
    {
        ListRow& r = Row(row);
        if (r.checked == checked)
            return;
        r.checked = checked;
        Changed(row, 0);
        if (alive_.expired())
            return;
        NotifyInfo n;
        n.code = LVN_ITEMCHANGED;
        n.item = row;
        n.subItem = 0;
        n.oldState = checked ? LVIS_UNCHECKED : LVIS_CHECKED;
        n.newState = checked ? LVIS_CHECKED : LVIS_UNCHECKED;
        n.changed = LVIF_STATE;
        n.param = r.data;
        detail::SendNotify(d_, n);
    }

    // Reorders the rows by item data, stably; what the view and the
    // selection hold of a row (selected, current) moves with the row.
    void Sort(const std::function<int(std::intptr_t, std::intptr_t)>& compare)
    {
        Announce();
        const int n = Rows();
        std::vector<int> order(static_cast<std::size_t>(n));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return compare(Row(a).data, Row(b).data) < 0; });
        layoutPending_ = true;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> placeOf(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            placeOf[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])] = i;
        rows_.Reorder(order);
        const QModelIndexList before = persistentIndexList();
        QModelIndexList after;
        after.reserve(before.size());
        for (const QModelIndex& i : before)
            after.append(HasRow(i.row()) ? createIndex(placeOf[static_cast<std::size_t>(i.row())], i.column())
                                         : QModelIndex());
        changePersistentIndexList(before, after);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

    // The view's rows are the shown ones; the program's row of a view's row
    // is past the rows not yet announced on top.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || row >= Shown() || !HasColumn(column))
            return {};
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex&) const override { return {}; }
    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : Shown(); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : Columns();
    }
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override
    {
        return !parent.isValid() && Shown() > 0;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (CheckBoxes())
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= Shown() || !HasColumn(index.column()))
            return {};
        // A row on top that went and that the view still counts is blank
        // until the next row takes its place or the view is told.
        if (index.row() + top_ < 0)
            return {};
        const ListRow& r = Row(index.row() + top_);
        const int c = index.column();
        switch (role) {
        case Qt::DisplayRole: return Printable(ToQString(r.Text(c)));
        case Qt::TextAlignmentRole: return Column(c).align.toInt();
        case Qt::CheckStateRole:
            if (c == 0 && CheckBoxes())
                return static_cast<int>(r.checked ? Qt::Checked : Qt::Unchecked);
            return {};
        case kDataRole: return QVariant::fromValue<qlonglong>(r.data);
        case kImageRole: return r.Image(c) >= 0 ? QVariant(r.Image(c)) : QVariant();
        case kIndentRole: return r.indent;
        default: return {};
        }
    }

    // The view sets a check box the user clicked.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (role != Qt::CheckStateRole || !index.isValid() || index.column() != 0 || !CheckBoxes() ||
            index.row() >= Shown() || index.row() + top_ < 0)
            return false;
        SetChecked(index.row() + top_, value.toInt() == Qt::Checked);
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || !HasColumn(section))
            return {};
        switch (role) {
        case Qt::DisplayRole: return Column(section).title;
        case Qt::TextAlignmentRole: return Column(section).align.toInt();
        case Qt::DecorationRole: return QVariant::fromValue(Column(section).icon);
        default: return {};
        }
    }

private:
    // Announces the rows not announced yet when the events are next handled.
    void PostAnnouncement()
    {
        if (announcing_)
            return;
        announcing_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                announcing_ = false;
                Announce();
            },
            Qt::QueuedConnection);
    }

    // The view's rows above `viewRow` move down one, and what the view keeps
    // of them (selection, current row) with them. False, with nothing moved,
    // when it keeps something of the row at `viewRow` itself.
    bool MoveDownAbove(int viewRow)
    {
        const QModelIndexList kept = persistentIndexList();
        QModelIndexList from, to;
        for (const QModelIndex& i : kept) {
            if (i.row() == viewRow)
                return false;
            if (i.row() < viewRow) {
                from.append(i);
                to.append(createIndex(i.row() + 1, i.column()));
            }
        }
        if (!from.isEmpty())
            changePersistentIndexList(from, to);
        return true;
    }

    // The view repaints the rows it shows, once, at its next refresh.
    void Repaint()
    {
        if (repaintAsked_ || alive_.expired() || !view_->isVisible())
            return;
        repaintAsked_ = true;
        view_->viewport()->update();
    }

    void Indexed(RowStore::Id id) const
    {
        if (!indexing_)
            return;
        DataIndex::Entry& entry = byData_.Add(rows_.ById(id).data);
        entry.row = entry.count++ == 0 ? id : DataIndex::kUnknown;
    }
    void Unindexed(const ListRow& r) const
    {
        if (!indexing_)
            return;
        DataIndex::Entry* entry = byData_.Find(r.data);
        if (entry == nullptr)
            return;
        if (--entry->count == 0)
            byData_.Remove(*entry);
        else
            entry->row = DataIndex::kUnknown;
    }
    // Keeps a gone row's block, up to as many as the list had rows.
    void Spare(ListRow& r)
    {
        if (spare_.size() < rows_.size())
            spare_.push_back(r.cells.TakeBlock());
    }

    Window::Impl& d_;
    QAbstractItemView* view_;
    std::weak_ptr<int> alive_;
    RowStore rows_;
    std::vector<std::string> spare_;
    std::vector<ListColumn> columns_;
    // Rows came, went or moved since the view's last layout.
    bool layoutPending_ = false;
    // The view was asked to repaint what it shows.
    bool repaintAsked_ = false;
    // Rows the view has not been told of: a row of the program is the
    // view's row `top_` further on (top_ above 0: rows added on top; below
    // 0: rows on top that went, still counted by the view), and the rows
    // added at the end. Whether their announcement is posted.
    int top_ = 0;
    int newAtEnd_ = 0;
    bool announcing_ = false;
    // The data index is made by the first search, and kept from then on.
    mutable bool indexing_ = false;
    mutable DataIndex byData_;
};

class ListWidget;
ListModel& ModelOf(const QTreeView* view) { return *static_cast<ListModel*>(view->model()); }

unsigned CellState(QTreeView* view, int row)
{
    const ListModel& model = ModelOf(view);
    const QModelIndex first = model.index(row, 0);
    unsigned s = 0;
    if (view->selectionModel()->isSelected(first))
        s |= CDIS_SELECTED;
    if (model.CheckBoxes() && model.Row(row).checked)
        s |= CDIS_CHECKED;
    // The focused row only while the list itself has the focus.
    if (view->currentIndex().isValid() && view->currentIndex().row() == row &&
        (view->hasFocus() || view->window()->focusWidget() == view))
        s |= CDIS_FOCUS;
    return s;
}

class ListDelegate : public QStyledItemDelegate {
public:
    ListDelegate(Window::Impl& d, QTreeView* view) : QStyledItemDelegate(view), d_(d), view_(view), alive_(d.token) {}

    // Rows are as tall as a small picture with room around the text, as
    // report lists have them; owners draw marks inside a row.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.setHeight(std::max({s.height(), 18, option.fontMetrics.height() + 6}));
        return s;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (alive_.expired() || !ModelOf(view_).HasRow(index.row()))
            return;
        const int row = index.row();
        const int column = index.column();
        auto dc = detail::MakePaintContext(*painter, 96, 96);
        NotifyInfo n;
        n.code = NM_CUSTOMDRAW;
        n.drawStage = CDDS_SUBITEMPREPAINT;
        n.item = row;
        n.subItem = column;
        n.param = ModelOf(view_).Row(row).data;
        n.dc = dc.get();
        n.rect = detail::FromQRect(option.rect);
        n.itemState = CellState(view_, row);
        const bool selected = n.itemState & CDIS_SELECTED;
        n.textColor = selected ? detail::FromQColor(option.palette.highlightedText().color()) : 0;
        n.textBkColor = selected ? detail::FromQColor(option.palette.highlight().color()) : 0xFFFFFF;
        painter->save();
        const std::intptr_t answer = detail::SendNotify(d_, n);
        painter->restore();
        // The owner may have changed the list while it drew.
        if (answer != CDRF_SKIPDEFAULT && !alive_.expired() && ModelOf(view_).HasRow(row) &&
            ModelOf(view_).HasColumn(column))
            DrawDefault(*dc, n, ModelOf(view_), row, column);
        if (d_.gridLines) {
            painter->save();
            painter->setPen(QColor(208, 208, 208));
            const QRect r = option.rect;
            painter->drawLine(r.right(), r.top(), r.right(), r.bottom());
            painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
            painter->restore();
        }
    }

private:
    void DrawDefault(DeviceContext& dc, const NotifyInfo& n, const ListModel& model, int row, int column) const
    {
        const ListRow& item = model.Row(row);
        Rect r = n.rect;
        dc.FillSolidRect(r, n.textBkColor);
        r.left += 2;
        if (column == 0 && d_.checkBoxes) {
            Rect box{r.left + 1, r.top + (r.Height() - 13) / 2, r.left + 14, r.top + (r.Height() - 13) / 2 + 13};
            dc.SelectPen(Pen::Solid(0x808080));
            dc.SelectBrush(Brush::Solid(0xFFFFFF));
            dc.Rectangle(box);
            if (item.checked) {
                dc.SelectPen(Pen::Solid(0, 2));
                dc.MoveTo({box.left + 3, box.top + 6});
                dc.LineTo({box.left + 5, box.top + 9});
                dc.LineTo({box.left + 10, box.top + 3});
            }
            r.left += 18;
        }
        const int image = item.Image(column);
        if (d_.images != nullptr && (column == 0 || d_.subItemImages)) {
            if (image >= 0)
                d_.images->Draw(dc, image, r.left, r.top + (r.Height() - d_.images->Height()) / 2);
            if (column == 0 || image >= 0)
                r.left += d_.images->Width() + 2;
        }
        r.right -= 2;
        dc.SetTextColor(n.textColor);
        dc.SetBkMode(BkMode::Transparent);
        const Qt::Alignment align = model.Column(column).align;
        unsigned fmt = Dt::SingleLine | Dt::VCenter | Dt::EndEllipsis | Dt::NoPrefix;
        if (align & Qt::AlignRight)
            fmt |= Dt::Right;
        else if (align & Qt::AlignHCenter)
            fmt |= Dt::Center;
        dc.SelectFont(FontSpec{});
        dc.DrawText(CellShownText(item.Text(column)), r, fmt);
    }

    Window::Impl& d_;
    QTreeView* view_;
    std::weak_ptr<int> alive_;
};

class ListWidget : public QTreeView {
public:
    ListWidget(Window::Impl& d, QWidget* parent) : QTreeView(parent), d_(d), alive_(d.token)
    {
        model = new ListModel(d, this);
        setModel(model);
        setRootIsDecorated(false);
        setUniformRowHeights(true);
        setItemsExpandable(false);
        setAllColumnsShowFocus(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::ExtendedSelection);
        setContextMenuPolicy(Qt::CustomContextMenu);
        setItemDelegate(new ListDelegate(d, this));
        setHeader(detail::MakeListHeader(d, this));
        header()->setStretchLastSection(false);
        header()->setSectionsMovable(false);
        header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header()->setMinimumSectionSize(0);
    }

    ListModel* model = nullptr;
    bool resizing = false; // a width set by the program

    QModelIndex At(int row, int column = 0) const { return model->index(row, column); }

    void doItemsLayout() override
    {
        if (model != nullptr) {
            model->Announce();
            model->LaidOut();
        }
        QTreeView::doItemsLayout();
    }

protected:
    // Whatever the view is about to do (paint, lay out, take a click) it
    // does with every row: the rows not yet announced are announced first.
    bool event(QEvent* e) override
    {
        if (model != nullptr)
            model->Announce();
        return QTreeView::event(e);
    }
    bool viewportEvent(QEvent* e) override
    {
        if (model != nullptr) {
            model->Announce();
            if (e->type() == QEvent::Paint)
                model->Painted();
        }
        return QTreeView::viewportEvent(e);
    }

    void keyPressEvent(QKeyEvent* e) override
    {
        if (!alive_.expired() && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
            NotifyInfo n;
            n.code = NM_RETURN;
            detail::SendNotify(d_, n);
            return;
        }
        QTreeView::keyPressEvent(e);
    }

private:
    Window::Impl& d_;
    std::weak_ptr<int> alive_;
};

// A report list's widget is always the one its kind makes, so the calls of a
// row (a dozen per notification in the trap log) skip the run-time type walk.
ListWidget* ListOf(const Window::Impl& d)
{
    if (d.kind == ControlKind::ListView)
        return static_cast<ListWidget*>(d.widget.data());
    return dynamic_cast<ListWidget*>(d.widget.data());
}

// The list with every row announced to its view: for what asks the view or
// its selection about rows.
ListWidget* ShownListOf(const Window::Impl& d)
{
    ListWidget* list = ListOf(d);
    if (list != nullptr)
        list->model->Announce();
    return list;
}

void ConnectList(Window::Impl& d, ListWidget* list)
{
    std::weak_ptr<int> alive = d.token;
    Window::Impl* dp = &d;
    auto cellAt = [list](const QPoint& viewportPos, NotifyInfo& n) {
        const QModelIndex idx = list->indexAt(viewportPos);
        n.point = {viewportPos.x(), viewportPos.y()};
        if (idx.isValid()) {
            n.item = idx.row();
            n.subItem = idx.column();
        }
    };
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, list,
                     [dp, alive, list](const QItemSelection& selected, const QItemSelection& deselected) {
                         if (alive.expired() || dp->quiet > 0)
                             return;
                         std::set<int> off, on;
                         for (const QItemSelectionRange& range : deselected)
                             for (int r = range.top(); r <= range.bottom(); ++r)
                                 off.insert(r);
                         for (const QItemSelectionRange& range : selected)
                             for (int r = range.top(); r <= range.bottom(); ++r)
                                 on.insert(r);
                         QItemSelectionModel* selection = list->selectionModel();
                         auto report = [&](int row, bool nowSelected) {
                             if (!list->model->HasRow(row) || selection->isSelected(list->At(row)) != nowSelected)
                                 return;
                             NotifyInfo n;
                             n.code = LVN_ITEMCHANGED;
                             n.item = row;
                             n.subItem = 0;
                             n.oldState = nowSelected ? 0 : LVIS_SELECTED;
                             n.newState = nowSelected ? LVIS_SELECTED : 0;
                             n.changed = LVIF_STATE;
                             n.param = list->model->Row(row).data;
                             detail::SendNotify(*dp, n);
                         };
                         for (int row : off)
                             report(row, false);
                         for (int row : on)
                             report(row, true);
                     });
    QObject::connect(list, &QTreeView::clicked, list, [dp, alive, list, cellAt](const QModelIndex& idx) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = NM_CLICK;
        cellAt(list->visualRect(idx).center(), n);
        detail::SendNotify(*dp, n);
    });
    QObject::connect(list, &QTreeView::doubleClicked, list, [dp, alive, list, cellAt](const QModelIndex& idx) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = NM_DBLCLK;
        cellAt(list->visualRect(idx).center(), n);
        detail::SendNotify(*dp, n);
    });
    QObject::connect(list, &QWidget::customContextMenuRequested, list, [dp, alive, cellAt](const QPoint& p) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = NM_RCLICK;
        cellAt(p, n);
        detail::SendNotify(*dp, n);
    });
    QHeaderView* header = list->header();
    header->setSectionsClickable(true);
    QObject::connect(header, &QHeaderView::sectionClicked, list, [dp, alive](int column) {
        if (alive.expired())
            return;
        NotifyInfo n;
        n.code = HDN_ITEMCLICK;
        n.item = column;
        detail::SendNotify(*dp, n);
        NotifyInfo c;
        c.code = LVN_COLUMNCLICK;
        c.item = -1;
        c.subItem = column;
        detail::SendNotify(*dp, c);
    });
    QObject::connect(header, &QHeaderView::sectionResized, list,
                     [dp, alive, list](int column, int oldWidth, int newWidth) {
                         if (alive.expired() || list->resizing)
                             return;
                         NotifyInfo n;
                         n.code = HDN_ITEMCHANGING;
                         n.item = column;
                         n.pos = newWidth;
                         if (detail::SendNotify(*dp, n) != 0) {
                             list->resizing = true;
                             list->header()->resizeSection(column, oldWidth);
                             list->resizing = false;
                         }
                     });
}

} // namespace


QTreeView* ReportListOf(const Window::Impl& d) { return ShownListOf(d); }

namespace detail {

QWidget* MakeListWidget(Window::Impl& d, const ControlTemplate& t, QWidget* parent)
{
    d.checkBoxes = t.style & style::kCheckBoxes;
    auto* list = new ListWidget(d, parent);
    if (t.style & style::kSingleSel)
        list->setSelectionMode(QAbstractItemView::SingleSelection);
    if (t.style & style::kNoHeader)
        list->setHeaderHidden(true);
    ConnectList(d, list);
    if (t.style & style::kNoSortHeader)
        list->header()->setSectionsClickable(false);
    return list;
}

} // namespace detail

namespace {

// The list's model when the row exists.
ListModel* RowsWith(const Window::Impl& d, int row)
{
    ListWidget* list = ListOf(d);
    return list != nullptr && list->model->HasRow(row) ? list->model : nullptr;
}

Qt::Alignment AlignmentOf(int align)
{
    return (align == ListView::kRight ? Qt::AlignRight : align == ListView::kCenter ? Qt::AlignHCenter : Qt::AlignLeft) |
           Qt::AlignVCenter;
}

// Column widths set by the program, which the header must not report as the
// user's drags.
void SetWidths(ListWidget& list, const std::vector<int>& widths)
{
    list.resizing = true;
    for (std::size_t c = 0; c < widths.size(); ++c)
        list.header()->resizeSection(static_cast<int>(c), widths[c]);
    list.resizing = false;
}

std::vector<int> Widths(const ListWidget& list)
{
    std::vector<int> widths;
    for (int c = 0; c < list.model->Columns(); ++c)
        widths.push_back(list.header()->sectionSize(c));
    return widths;
}

} // namespace

int ListView::InsertColumn(int index, std::string_view title, int align, int width)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr)
        return -1;
    const int count = list->model->Columns();
    if (index < 0 || index > count)
        index = count;
    std::vector<int> widths = Widths(*list);
    widths.insert(widths.begin() + index, width);
    impl().headerImages.insert(impl().headerImages.begin() + std::min<std::size_t>(index, impl().headerImages.size()), -1);
    impl().headerImageRight.insert(
        impl().headerImageRight.begin() + std::min<std::size_t>(index, impl().headerImageRight.size()), false);
    list->model->InsertColumn(index, ListColumn{ToQString(title), AlignmentOf(align), QIcon()});
    SetWidths(*list, widths);
    return index;
}

bool ListView::DeleteColumn(int index)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !list->model->HasColumn(index))
        return false;
    std::vector<int> widths = Widths(*list);
    widths.erase(widths.begin() + index);
    if (index < static_cast<int>(impl().headerImages.size()))
        impl().headerImages.erase(impl().headerImages.begin() + index);
    if (index < static_cast<int>(impl().headerImageRight.size()))
        impl().headerImageRight.erase(impl().headerImageRight.begin() + index);
    list->model->RemoveColumn(index);
    SetWidths(*list, widths);
    return true;
}

int ListView::GetColumnCount() const
{
    ListWidget* list = ListOf(impl());
    return list ? list->model->Columns() : 0;
}

int ListView::GetColumnWidth(int column) const
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !list->model->HasColumn(column))
        return 0;
    return list->header()->sectionSize(column);
}

void ListView::SetColumnWidth(int column, int width)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !list->model->HasColumn(column))
        return;
    list->resizing = true;
    list->header()->resizeSection(column, std::max(0, width));
    list->resizing = false;
}

std::string ListView::GetColumnTitle(int column) const
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !list->model->HasColumn(column))
        return {};
    return FromQString(list->model->Column(column).title);
}

void ListView::SetColumnTitle(int column, std::string_view title)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !list->model->HasColumn(column))
        return;
    list->model->Column(column).title = ToQString(title);
    list->model->HeaderChanged(column);
}

// The cells of a column are aligned as its title is.
void ListView::SetColumnAlign(int column, int align)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !list->model->HasColumn(column))
        return;
    list->model->Column(column).align = AlignmentOf(align);
    list->model->HeaderChanged(column);
    list->viewport()->update();
}

void ListView::SetColumnImage(int column, int image, bool onRight)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !list->model->HasColumn(column))
        return;
    auto& images = impl().headerImages;
    auto& right = impl().headerImageRight;
    const auto count = static_cast<std::size_t>(list->model->Columns());
    if (images.size() < count) {
        images.resize(count, -1);
        right.resize(count, false);
    }
    images[static_cast<std::size_t>(column)] = image;
    right[static_cast<std::size_t>(column)] = onRight;
    QIcon icon;
    const ImageList* pictures = impl().headerImageList != nullptr ? impl().headerImageList : impl().images;
    if (pictures != nullptr && image >= 0) {
        if (const Image* picture = pictures->At(image))
            icon = QIcon(QPixmap::fromImage(detail::ImageOf(*picture)));
    }
    list->model->Column(column).icon = icon;
    list->model->HeaderChanged(column);
}

int ListView::GetColumnImage(int column) const
{
    const auto& images = impl().headerImages;
    return column >= 0 && column < static_cast<int>(images.size()) ? images[static_cast<std::size_t>(column)] : -1;
}

bool ListView::IsColumnImageOnRight(int column) const
{
    const auto& right = impl().headerImageRight;
    return column >= 0 && column < static_cast<int>(right.size()) && right[static_cast<std::size_t>(column)];
}

int ListView::InsertItem(int index, std::string_view text, int image)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr)
        return -1;
    const int count = list->model->Rows();
    if (index < 0 || index > count)
        index = count;
    ListRow row;
    row.cells.Adopt(list->model->SpareBlock());
    // Room for a row of short texts, as most lists write after this.
    const int columns = std::max(1, list->model->Columns());
    row.cells.Open(columns, static_cast<std::size_t>(columns) * kCharsPerCell);
    row.cells.SetText(0, text);
    if (image >= 0)
        row.cells.SetImage(0, image);
    QuietScope quiet(impl());
    list->model->InsertRow(index, std::move(row));
    return index;
}

bool ListView::DeleteItem(int index)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !list->model->HasRow(index))
        return false;
    QuietScope quiet(impl());
    list->model->RemoveRow(index);
    return true;
}

void ListView::DeleteAllItems()
{
    if (ListWidget* list = ListOf(impl())) {
        QuietScope quiet(impl());
        list->model->Clear();
    }
}

int ListView::GetItemCount() const
{
    ListWidget* list = ListOf(impl());
    return list ? list->model->Rows() : 0;
}

bool ListView::SetItemText(int item, int column, std::string_view text)
{
    ListModel* rows = RowsWith(impl(), item);
    if (rows == nullptr || !rows->HasColumn(column))
        return false;
    rows->Row(item).cells.SetText(column, text);
    QuietScope quiet(impl());
    rows->Changed(item, column);
    return true;
}

bool ListView::SetItemTexts(int item, int firstColumn, std::span<const std::string_view> texts)
{
    ListModel* rows = RowsWith(impl(), item);
    const auto count = static_cast<int>(texts.size());
    if (rows == nullptr || !rows->HasColumn(firstColumn) || !rows->HasColumn(firstColumn + std::max(count, 1) - 1))
        return false;
    if (count == 0)
        return true;
    rows->Row(item).cells.SetTexts(firstColumn, texts);
    QuietScope quiet(impl());
    rows->Changed(item, count == 1 ? firstColumn : -1);
    return true;
}

std::string ListView::GetItemText(int item, int column) const
{
    ListModel* rows = RowsWith(impl(), item);
    if (rows == nullptr || !rows->HasColumn(column))
        return {};
    return std::string(rows->Row(item).Text(column));
}

bool ListView::SetItemData(int item, std::intptr_t data)
{
    ListModel* rows = RowsWith(impl(), item);
    if (rows == nullptr)
        return false;
    if (rows->Row(item).data != data) {
        rows->SetData(item, data);
        // What the owner draws may follow the data.
        rows->Changed(item, -1);
    }
    return true;
}

std::intptr_t ListView::GetItemData(int item) const
{
    ListModel* rows = RowsWith(impl(), item);
    return rows ? rows->Row(item).data : 0;
}

bool ListView::SetItemImage(int item, int column, int image)
{
    ListModel* rows = RowsWith(impl(), item);
    if (rows == nullptr || column < 0 || column >= std::max(1, rows->Columns()))
        return false;
    rows->Row(item).cells.SetImage(column, image);
    QuietScope quiet(impl());
    rows->Changed(item, column);
    return true;
}

int ListView::GetItemImage(int item, int column) const
{
    ListModel* rows = RowsWith(impl(), item);
    return rows ? rows->Row(item).Image(column) : -1;
}

void ListView::SetItemIndent(int item, int indent)
{
    if (ListModel* rows = RowsWith(impl(), item))
        rows->Row(item).indent = indent;
}

int ListView::GetItemIndent(int item) const
{
    ListModel* rows = RowsWith(impl(), item);
    return rows ? rows->Row(item).indent : 0;
}

unsigned ListView::GetItemState(int item, unsigned mask) const
{
    ListWidget* list = ShownListOf(impl());
    if (list == nullptr || !list->model->HasRow(item))
        return 0;
    unsigned s = 0;
    if ((mask & LVIS_SELECTED) && list->selectionModel()->isSelected(list->At(item)))
        s |= LVIS_SELECTED;
    if ((mask & LVIS_FOCUSED) && list->currentIndex().isValid() && list->currentIndex().row() == item)
        s |= LVIS_FOCUSED;
    if (impl().checkBoxes)
        s |= list->model->Row(item).checked ? LVIS_CHECKED : LVIS_UNCHECKED;
    return s & mask;
}

void ListView::SetItemState(int item, unsigned state, unsigned mask)
{
    ListWidget* list = ShownListOf(impl());
    if (list == nullptr)
        return;
    const int first = item < 0 ? 0 : item;
    const int last = item < 0 ? list->model->Rows() - 1 : item;
    for (int r = first; r <= last; ++r) {
        if (!list->model->HasRow(r))
            continue;
        const QModelIndex at = list->At(r);
        if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
            list->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
        if (mask & LVIS_SELECTED)
            list->selectionModel()->select(at, ((state & LVIS_SELECTED) ? QItemSelectionModel::Select
                                                                        : QItemSelectionModel::Deselect) |
                                                   QItemSelectionModel::Rows);
        if ((mask & LVIS_STATEIMAGEMASK) && impl().checkBoxes)
            list->model->SetChecked(r, (state & LVIS_STATEIMAGEMASK) == LVIS_CHECKED);
    }
}

int ListView::GetNextItem(int start, unsigned flags) const
{
    const int count = GetItemCount();
    for (int r = std::max(0, start + 1); r < count; ++r) {
        if (flags == LVNI_ALL)
            return r;
        const unsigned s = GetItemState(r, LVIS_SELECTED | LVIS_FOCUSED);
        if (((flags & LVNI_SELECTED) && (s & LVIS_SELECTED)) || ((flags & LVNI_FOCUSED) && (s & LVIS_FOCUSED)))
            return r;
    }
    return -1;
}

int ListView::GetSelectedCount() const
{
    int n = 0;
    for (int r = 0; r < GetItemCount(); ++r)
        if (GetItemState(r, LVIS_SELECTED))
            ++n;
    return n;
}

void ListView::SelectItem(int item)
{
    ListWidget* list = ShownListOf(impl());
    if (list == nullptr || !list->model->HasRow(item))
        return;
    list->selectionModel()->setCurrentIndex(list->At(item), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool ListView::GetCheck(int item) const { return GetItemState(item, LVIS_STATEIMAGEMASK) == LVIS_CHECKED; }

void ListView::SetCheck(int item, bool checked)
{
    SetItemState(item, checked ? LVIS_CHECKED : LVIS_UNCHECKED, LVIS_STATEIMAGEMASK);
}

int ListView::FindItemData(std::intptr_t data, int startAfter) const
{
    ListWidget* list = ListOf(impl());
    return list != nullptr ? list->model->FindData(data, startAfter) : -1;
}

void ListView::SetFullRowSelect(bool on)
{
    if (ListWidget* list = ListOf(impl()))
        list->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

void ListView::SetGridLines(bool on)
{
    impl().gridLines = on;
    Invalidate();
}

void ListView::SetCheckBoxes(bool on)
{
    impl().checkBoxes = on;
    if (ListWidget* list = ListOf(impl()))
        list->viewport()->update();
}

bool ListView::HasCheckBoxes() const { return impl().checkBoxes; }
void ListView::SetSubItemImages(bool on) { impl().subItemImages = on; }
bool ListView::HasSubItemImages() const { return impl().subItemImages; }

void ListView::SetSingleSelection(bool on)
{
    if (ListWidget* list = ListOf(impl()))
        list->setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::ExtendedSelection);
}

bool ListView::HasSortHeader() const
{
    ListWidget* list = ListOf(impl());
    return list != nullptr && list->header()->sectionsClickable();
}

void ListView::SetImageList(const ImageList* images)
{
    impl().images = images;
    if (ListWidget* list = ListOf(impl())) {
        if (images != nullptr)
            list->setIconSize(QSize(images->Width(), images->Height()));
        list->viewport()->update();
    }
}

const ImageList* ListView::GetImageList() const { return impl().images; }

void ListView::SortItems(const std::function<int(std::intptr_t, std::intptr_t)>& compare)
{
    ListWidget* list = ListOf(impl());
    if (list == nullptr || !compare)
        return;
    QuietScope quiet(impl());
    list->model->Sort(compare);
}

int ListView::GetTopIndex() const
{
    ListWidget* list = ShownListOf(impl());
    if (list == nullptr)
        return 0;
    const QModelIndex top = list->indexAt(QPoint(2, 2));
    return top.isValid() ? top.row() : 0;
}

int ListView::GetCountPerPage() const
{
    ListWidget* list = ShownListOf(impl());
    if (list == nullptr)
        return 0;
    int rowHeight = list->sizeHintForRow(0);
    if (rowHeight <= 0)
        rowHeight = QFontMetrics(list->font()).height() + 4;
    return std::max(1, list->viewport()->height() / rowHeight);
}

void ListView::EnsureVisible(int item)
{
    (void)ShownListOf(impl());
    if (ListModel* rows = RowsWith(impl(), item))
        ListOf(impl())->scrollTo(rows->index(item, 0));
}

Rect ListView::GetItemRect(int item, int column) const
{
    (void)ShownListOf(impl());
    ListModel* rows = RowsWith(impl(), item);
    if (rows == nullptr)
        return {};
    ListWidget* list = ListOf(impl());
    if (column < 0) {
        QRect r = list->visualRect(rows->index(item, 0));
        r.setLeft(-list->header()->offset());
        r.setWidth(list->header()->length());
        return detail::FromQRect(r);
    }
    return detail::FromQRect(list->visualRect(rows->index(item, column)));
}

void ListView::SubItemHitTest(Point p, int& item, int& column) const
{
    item = column = -1;
    ListWidget* list = ShownListOf(impl());
    if (list == nullptr)
        return;
    const QModelIndex idx = list->indexAt(QPoint(p.x, p.y));
    if (!idx.isValid())
        return;
    item = idx.row();
    column = idx.column();
}

void ListView::HitTestCursor(int& item, int& column) const
{
    ListWidget* list = ShownListOf(impl());
    if (list == nullptr) {
        item = column = -1;
        return;
    }
    const QPoint p = list->viewport()->mapFromGlobal(QCursor::pos());
    SubItemHitTest({p.x(), p.y()}, item, column);
}

Rect ListView::GetHeaderRect() const
{
    ListWidget* list = ListOf(impl());
    return list ? detail::FromQRect(list->header()->geometry()) : Rect{};
}

} // namespace ovram::ui
