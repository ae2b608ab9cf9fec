#pragma once

#include "controls/base/frames.h"
#include "dbcontrols/field_data_link.h"
#include "dbcontrols/search_edit.h"
#include "platform/data/controls/db_grid.h"
#include "platform/gui/controls/menu.h"
#include "platform/gui/graphics/image_list.h"

namespace qx {

/// A data grid whose titles mark key, index and sort fields, that sorts by a click on a title or through menu items
/// made from the data set's indexes, and that scrolls while the thumb is dragged.
class TQXDBDataGrid : public WithSunkenFrame<TCustomDBGrid>, public IQXDBStateFollower {
    QX_CLASS(TQXDBDataGrid, TCustomDBGrid);

public:
    std::string GetAbout() const;
    TMenuItem* GetSortMenu() const { return sort_menu_; }
    void SetSortMenu(TMenuItem* value);
    /// Collects the keys typed into the grid while it does not edit.
    TQXDBSearchEdit* GetSearchStrEdit() const { return search_edit_; }
    void SetSearchStrEdit(TQXDBSearchEdit* value);
    bool GetTrackVerticalScrollBar() const { return track_vertical_scroll_bar_; }
    void SetTrackVerticalScrollBar(bool value) { track_vertical_scroll_bar_ = value; }
    bool GetFlickerFreeDrawing() const { return flicker_free_drawing_; }
    void SetFlickerFreeDrawing(bool value);
    bool GetShowTitleImages() const { return show_title_images_; }
    void SetShowTitleImages(bool value);
    bool GetChangeColorOnDataSetStateChange() const { return change_color_; }
    void SetChangeColorOnDataSetStateChange(bool value) { change_color_ = value; }
    const TImageList& GetTitleImages() const { return *title_images_; }
    const TImageList& GetIndicatorImages() const { return *indicator_images_; }

    void SetupForDatasetState(TDataSet* dataset) override;
    /// Sorts the data set by the column's field; nothing for a column without a data field.
    void SortByColumn(TColumn* column);
    /// Fills the popup menu and the sort menu with one item for each index of the data set.
    void SetupIndexMenus();
    void EnableIndexMenus(bool enable);
    /// The click of an index menu item: sorts by its fields.
    virtual void ChangeSortOrder(TObject& sender);

    static void Publish(Publisher<TQXDBDataGrid> published);

protected:
    using Framed = WithSunkenFrame<TCustomDBGrid>;

    void Create(TComponent* owner) override;
    void Destroy() override;
    void Notification(TComponent* component, TOperation operation) override;
    void DrawCell(int col, int row, const TRect& rect, TGridDrawState state) override;
    virtual void DrawTitleCell(const TRect& rect, TColumn* column);
    virtual void DrawIndicatorCell(const TRect& rect, int dataRow);
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void Scroll(TScrollBarKind bar, TScrollCode code, int position) override;
    void KeyDown(Word& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

private:
    /// The rectangle that a fixed cell paints: over the grid lines beside it, unless drawing is flicker-free.
    TRect FixedCellRect(const TRect& rect) const;
    std::vector<TMenuItem*> IndexMenuItems() const;
    void AddIndexItem(TMenu* owner, TMenuItem& parent, const std::string& caption, const std::string& sortFields,
                      bool enabled);

    Weak<TMenuItem> sort_menu_;
    Weak<TQXDBSearchEdit> search_edit_;
    Owned<TImageList> title_images_;
    Owned<TImageList> indicator_images_;
    bool track_vertical_scroll_bar_ = true;
    bool flicker_free_drawing_ = false;
    bool show_title_images_ = true;
    bool change_color_ = true;
};

}  // namespace qx
