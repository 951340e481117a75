/*
 * Shows a long list with objects only for the rows in view. ReloadData asks the data source for
 * its sizes and builds offsets, the table of row tops that the range search and the row placement
 * read. Dragging, coasting in Update and the scroll calls all change scroll and lead to Refresh,
 * which retires the objects of rows that left the view and fills objects for rows that came in.
 * After a change in the source's rows or sizes, ReloadData must run before the list can show it.
 */
#include "engine/ui/recycling_list_view.h"

#include <algorithm>
#include <cmath>

#include "call_out.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

namespace {
constexpr float kStopSpeed = 1;       // canvas units a second: slower than this, a coasting list stops
constexpr float kVelocityBlend = 10;  // how fast the drag's speed follows the finger, per second
}  // namespace

float ListDataSource::RowSize(RecyclingListView& list, int) {
    return list.rowSize;
}

void RecyclingListView::Fields(Archive& a) {
    a.Field("content", content);
    a.Field("rowTemplate", rowTemplate);
    a.Field("rowSize", rowSize);
    a.Field("spacing", spacing);
    a.Field("paddingTop", paddingTop);
    a.Field("paddingBottom", paddingBottom);
    a.Field("inertia", inertia);
    a.Field("decelerationRate", decelerationRate);
    a.Field("clip", clip);
    if (a.Loading() && !a.RefsOnly()) {
        // Written as a negated test so that NaN is refused too.
        if (!(rowSize > 0)) a.Fail("rowSize: expected a number above 0");
        if (decelerationRate < 0 || decelerationRate > 1)
            a.Fail("decelerationRate: expected a number from 0 to 1");
    }
}

void RecyclingListView::Awake() {
    if (!content) {
        GameObject* made = GetGameObject().GetRuntime().CreateObject("Content", &GetTransform());
        content = made->AddComponent<RectTransform>();
    }
    if (RectTransform* c = content.Get()) {
        // The content stretches across the list and hangs from its top edge by a pivot at its own
        // top. Its anchored y can then be the scroll itself: a larger scroll moves the content up.
        c->SetAnchors({0, 1}, {1, 1});
        c->SetPivot({0.5f, 1});
        c->SetSizeDelta({0, ContentSize()});
        c->SetAnchoredPosition({0, scroll});
    }
    // A template kept among the list's children must not show as a row of its own.
    if (GameObject* t = rowTemplate.Get(); t && !t->IsTemplate() && t->ActiveSelf()) t->SetActive(false);
}

void RecyclingListView::SetDataSource(ListDataSource* s) {
    source = s;
    // A source that is also an engine Object is remembered by id, so DataSource can tell when it
    // is gone. Any other source must outlive the list or be replaced here first.
    auto* object = dynamic_cast<Object*>(s);
    sourceIsObject = object != nullptr;
    sourceObject = object ? object->Id() : ObjectId{};
}

ListDataSource* RecyclingListView::DataSource() const {
    if (sourceIsObject && !Object::Find(sourceObject)) return nullptr;
    return source;
}

float RecyclingListView::ContentSize() const {
    if (offsets.empty()) return paddingTop + paddingBottom;
    // The last offset is the end of the last row and already includes paddingTop.
    return offsets.back() + paddingBottom;
}

float RecyclingListView::RowOffset(int row) const {
    if (row < 0 || row >= RowCount()) return 0;
    return offsets[size_t(row)];
}

float RecyclingListView::ViewportSize() const {
    const auto* rect = GetComponent<RectTransform>();
    return rect ? rect->Size().y : 0;
}

float RecyclingListView::MaxScroll() const {
    return std::max(0.0f, ContentSize() - ViewportSize());
}

std::pair<int, int> RecyclingListView::VisibleRange() const {
    const int n = RowCount();
    const float view = ViewportSize();
    // A range that ends before it begins: loops over it do nothing, and every bound row lies
    // outside it and is retired.
    if (n == 0 || view <= 0) return {0, -1};
    // Rows are in order down the list, each ending `spacing` before the next begins.
    auto rowEnd = [&](int r) { return offsets[size_t(r) + 1] - (r + 1 < n ? spacing : 0); };
    // Rows of 50 with spacing 10 and no padding begin at 0, 60, 120 and 180. At scroll 55 in a
    // view of 100, row 0 ends at 50 and is out, so the first is row 1. Row 3 begins at 180, past
    // the bottom at 155, so the last is row 2.
    int lo = 0, hi = n;
    while (lo < hi) {  // the first row that ends below the top of the view
        const int mid = (lo + hi) / 2;
        if (rowEnd(mid) > scroll)
            hi = mid;
        else
            lo = mid + 1;
    }
    const int first = lo;
    lo = first;
    hi = n;
    while (lo < hi) {  // the first row that begins at or below the bottom of the view
        const int mid = (lo + hi) / 2;
        if (offsets[size_t(mid)] >= scroll + view)
            hi = mid;
        else
            lo = mid + 1;
    }
    return {first, lo - 1};
}

GameObject* RecyclingListView::RowObject(int row) const {
    for (const Bound& b : bound)
        if (b.row == row) return b.object.Get();
    return nullptr;
}

size_t RecyclingListView::RowObjectCount() const {
    // The hidden spare counts as well as the rows in view.
    size_t n = spare ? 1 : 0;
    for (const Bound& b : bound) n += b.object ? 1 : 0;
    return n;
}

void RecyclingListView::ReloadData(bool scrollToTop) {
    offsets.clear();
    ListDataSource* s = DataSource();
    // No source, or a negative count from it, makes an empty list.
    const int n = s ? std::max(0, s->RowCount(*this)) : 0;
    offsets.reserve(size_t(n) + 1);
    float y = paddingTop;
    for (int r = 0; r < n; ++r) {
        offsets.push_back(y);
        y += std::max(0.0f, s->RowSize(*this, r)) + (r + 1 < n ? spacing : 0);
    }
    // One entry more than there are rows marks the end of the last, so the size of any row can be
    // read from two neighbours. A paddingTop of 5 and two rows of 40 with spacing 10 give 5, 55
    // and 95.
    offsets.push_back(y);
    if (n == 0) offsets.clear();
    velocity = 0;
    // MaxScroll reads the offsets, so the clamp has to wait until they are rebuilt.
    scroll = scrollToTop ? 0 : std::clamp(scroll, 0.0f, MaxScroll());
    // Rows that stay in view may hold old data, so they are filled again too.
    Refresh(true);
}

void RecyclingListView::SetScrollPosition(float position) {
    scroll = std::clamp(position, 0.0f, MaxScroll());
    Refresh();
}

void RecyclingListView::ScrollToRow(int row) {
    // Otherwise Update would go on coasting away from the row.
    velocity = 0;
    // Row 0 scrolls to 0, with the top padding in view, while any other row goes right to the top
    // edge unless the end of the list stops it. An empty list gives an offset of 0, and the clamp
    // in SetScrollPosition keeps the result from going negative.
    SetScrollPosition(RowOffset(std::clamp(row, 0, std::max(0, RowCount() - 1))) - paddingTop * (row <= 0));
}

GameObject* RecyclingListView::TakeRowObject() {
    if (GameObject* s = spare.Get()) {
        spare.Reset();
        s->SetActive(true);
        return s;
    }
    Runtime& run = GetGameObject().GetRuntime();
    RectTransform* c = content.Get();
    Transform* parent = c ? &c->GetTransform() : &GetTransform();
    GameObject* row = nullptr;
    if (GameObject* t = rowTemplate.Get()) row = run.Instantiate(*t, parent);
    // Without a template the row is a bare object, and the next step makes sure that any row has
    // the RectTransform its placement needs.
    if (!row) row = run.CreateObject("Row", parent);
    if (!row->GetComponent<RectTransform>()) row->AddComponent<RectTransform>();
    // Awake may have switched the template off, and a row has to show whatever state it began in.
    row->SetActive(true);
    return row;
}

// One row object is kept for the next row to come into view; any more go.
void RecyclingListView::Retire(GameObject* row) {
    if (!row) return;
    if (!spare) {
        row->SetActive(false);
        spare = row;
    } else {
        GetGameObject().GetRuntime().Destroy(row);
    }
}

void RecyclingListView::Refresh(bool refillAll) {
    // A source that reloads the list from FillRow would pull the rows out from under this loop.
    if (refreshing) return;
    // A SetScrollPosition made from FillRow still changes scroll. Update later finds that it
    // differs from lastScroll and refreshes then.
    refreshing = true;
    RefreshRows(refillAll);
    refreshing = false;
}

void RecyclingListView::RefreshRows(bool refillAll) {
    const int n = RowCount();
    // The content may have shrunk or the view grown since scroll was last clamped.
    scroll = std::clamp(scroll, 0.0f, MaxScroll());
    if (RectTransform* c = content.Get()) {
        c->SetSizeDelta({c->SizeDelta().x, ContentSize()});
        c->SetAnchoredPosition({c->AnchoredPosition().x, scroll});
    }
    // Update compares against these two values to decide whether a refresh is due. They are noted
    // before any row is filled, so a scroll change made while filling is not lost.
    lastViewport = ViewportSize();
    lastScroll = scroll;
    const auto [first, last] = VisibleRange();
    ListDataSource* s = DataSource();

    auto place = [&](GameObject& row, int r) {
        auto* rect = row.GetComponent<RectTransform>();
        if (!rect) return;
        // Only the vertical anchors, pivot, position and size are set. The horizontal ones stay as
        // the template or FillRow left them.
        rect->SetAnchors({rect->AnchorMin().x, 1}, {rect->AnchorMax().x, 1});
        rect->SetPivot({rect->Pivot().x, 1});
        rect->SetAnchoredPosition({rect->AnchoredPosition().x, -offsets[size_t(r)]});
        const float size = offsets[size_t(r) + 1] - offsets[size_t(r)] - (r + 1 < n ? spacing : 0);
        rect->SetSizeDelta({rect->SizeDelta().x, size});
    };
    auto fill = [&](GameObject& row, int r) {
        // The row has its place and size before the source fills it.
        place(row, r);
        if (s) CallOut(*this, "FillRow", [&] { s->FillRow(*this, row, r); });
    };

    // Rows that left the view first, so their objects serve the rows coming in.
    std::vector<Bound> kept;
    for (Bound& b : bound) {
        GameObject* o = b.object.Get();
        // An object destroyed elsewhere drops out of the list here, and the loop below gives its
        // row a new one if it is in view.
        if (!o) continue;
        if (b.row < first || b.row > last || !s) {
            Retire(o);
            continue;
        }
        if (refillAll) fill(*o, b.row);
        kept.push_back(b);
    }
    bound.swap(kept);
    if (!s) return;
    for (int r = first; r <= last; ++r) {
        const bool shown =
            std::any_of(bound.begin(), bound.end(), [r](const Bound& b) { return b.row == r; });
        if (shown) continue;
        GameObject* o = TakeRowObject();
        // Bound before it is filled, so RowObject already finds the row from inside FillRow.
        bound.push_back({r, o});
        fill(*o, r);
    }
}

void RecyclingListView::Drag(float down, const UiPointerEvent&) {
    scroll = std::clamp(scroll + down, 0.0f, MaxScroll());
    // The whole movement is summed, even the part the clamp cut off, because it measures the
    // finger's speed. Several moves in one frame add up until Update takes them.
    frameDrag += down;
    Refresh();
}

void RecyclingListView::OnScrollBegin(const UiPointerEvent& ev) {
    dragging = true;
    velocity = 0;
    frameDrag = 0;
    OnScrollMove(ev);
}

// The content follows the finger: a point under it stays under it.
void RecyclingListView::OnScrollMove(const UiPointerEvent& ev) {
    auto* rect = GetComponent<RectTransform>();
    if (!rect) return;
    // The same pointer one move earlier. Converting both points to the list's own space gives the
    // movement in its units, and a finger going up yields a positive amount that scrolls further
    // down the list.
    UiPointerEvent before = ev;
    before.screen = ev.screen - ev.delta;
    Drag(ev.LocalPoint(*rect).y - before.LocalPoint(*rect).y, ev);
}

void RecyclingListView::OnScrollEnd(const UiPointerEvent&) {
    dragging = false;
    if (!inertia) velocity = 0;
}

void RecyclingListView::Update() {
    const float dt = GetGameObject().GetRuntime().GetTime().unscaledDeltaTime;
    if (dragging) {
        // Blending evens out jerky frames: at dt 0.02 the weight is 0.2, so a drag of 6 units, 300
        // a second, takes a resting list to a velocity of 60. The cap keeps a frame longer than
        // 0.1 s from overshooting.
        if (dt > 0) velocity = Lerp(velocity, frameDrag / dt, std::min(1.0f, dt * kVelocityBlend));
        frameDrag = 0;
    } else if (velocity != 0 && dt > 0) {
        const float before = scroll;
        scroll = std::clamp(scroll + velocity * dt, 0.0f, MaxScroll());
        // decelerationRate is the share of speed left after one second, whatever the frame rate:
        // 0.25 leaves half the speed after half a second, and 0 stops the list at once.
        velocity *= std::pow(decelerationRate, dt);
        // Against an end, or too slow to see, the list comes to rest.
        if (std::fabs(velocity) < kStopSpeed || scroll == before) velocity = 0;
    }
    // Picks up a coasting step as well as a change in the list's own height.
    if (ViewportSize() != lastViewport || scroll != lastScroll) Refresh();
}

}  // namespace engine::ui
