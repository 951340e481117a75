#pragma once
// A vertically scrolling list that makes row objects only for the rows on view: a row that
// scrolls away is kept as the one spare or handed to the next row coming into view, so a list of
// hundreds of rows holds a screenful of row objects. A data source says how many rows there are,
// how tall each is, and fills a row object when it is given a row to show.
//
// The list's own rectangle is the viewport (it clips its rows unless `clip` is off); `content`
// holds the rows and moves as the list scrolls. Dragging scrolls, and a released drag coasts to a
// stop on real time, so the list scrolls while the game is paused.
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/ui/pointer_handler.h"

namespace engine::ui {

class RecyclingListView;
class RectTransform;

class ListDataSource {
public:
    virtual ~ListDataSource() = default;
    virtual int RowCount(RecyclingListView& list) = 0;
    // Canvas units along the list; the list's rowSize unless a source says otherwise.
    virtual float RowSize(RecyclingListView& list, int row);
    // Shows `row` in a row object: a new copy of the row template, or one that showed another row.
    virtual void FillRow(RecyclingListView& list, GameObject& rowObject, int row) = 0;
};

class RecyclingListView : public Component, public ScrollHandler {
    ENGINE_COMPONENT(RecyclingListView)
public:
    void Fields(Archive& a) override;

    // A source that is a component is forgotten when it is destroyed; any other must outlive the
    // list or be taken away first.
    void SetDataSource(ListDataSource* source);
    ListDataSource* DataSource() const;
    // Asks the source again for everything and fills the rows on view afresh.
    void ReloadData(bool scrollToTop = true);

    float ScrollPosition() const { return scroll; }  // canvas units from the top
    void SetScrollPosition(float position);
    float MaxScroll() const;
    void ScrollToRow(int row);  // the row at the top, as far as the end allows
    void StopMovement() { velocity = 0; }
    float Velocity() const { return velocity; }  // canvas units a second, down the list positive

    int RowCount() const { return static_cast<int>(offsets.empty() ? 0 : offsets.size() - 1); }
    float ContentSize() const;
    float RowOffset(int row) const;  // from the content's top to the row's
    float ViewportSize() const;
    // The rows on view, first and last (first > last when none).
    std::pair<int, int> VisibleRange() const;
    // The object showing a row, nullptr when the row is off view.
    GameObject* RowObject(int row) const;
    // Every row object that exists: those on view and the spare.
    size_t RowObjectCount() const;

    Ref<RectTransform> content;   // made when the template gives none
    Ref<GameObject> rowTemplate;  // copied for new rows
    float rowSize = 100;
    float spacing = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the share of its speed a coasting list keeps after a second
    bool clip = true;

    void OnScrollBegin(const UiPointerEvent& ev) override;
    void OnScrollMove(const UiPointerEvent& ev) override;
    void OnScrollEnd(const UiPointerEvent& ev) override;

protected:
    void Awake() override;
    void Update() override;

private:
    // Binds row objects to the rows on view.
    void Refresh(bool refillAll = false);
    void RefreshRows(bool refillAll);
    void Drag(float pixelsDown, const UiPointerEvent& ev);
    GameObject* TakeRowObject();
    void Retire(GameObject* row);

    struct Bound {
        int row;
        Ref<GameObject> object;
    };
    std::vector<float> offsets;  // the top of each row from the content's top, then the end
    std::vector<Bound> bound;
    Ref<GameObject> spare;
    ListDataSource* source = nullptr;
    ObjectId sourceObject;  // when the source is an engine object
    bool sourceIsObject = false;
    float scroll = 0;
    float velocity = 0;
    bool dragging = false;
    float frameDrag = 0;  // how far a drag moved the list this frame
    float lastViewport = -1;
    float lastScroll = -1;
    bool refreshing = false;
};

}  // namespace engine::ui
