// Pages up through a data grid near the end of a table of 200,000 rows, painting each page, against the same on a
// table of 200 rows: paging costs the same however long the table is.

#include <cstdlib>
#include <filesystem>

#include "benchmarks/support/ratio.h"
#include "dbcontrols/data_grid.h"
#include "platform/gui/graphics/graphic.h"
#include "tests/dbcontrols/engine_rows.h"

namespace {

using namespace qx;

/// Lets the benchmark press keys.
class TPagedGrid : public TQXDBDataGrid {
    QX_CLASS(TPagedGrid, TQXDBDataGrid);

public:
    void Press(Word key) {
        TShiftState none;
        KeyDown(key, none);
    }
};

struct Page {
    explicit Page(int rows) : table(rows) {
        grid->SetParent(table.form);
        grid->SetAlign(alClient);
        grid->SetDataSource(table.source);
        canvas->SetSize(table.form->GetClientWidth(), table.form->GetClientHeight());
        grid->OnDrawColumnCell = [this](TObject&, const TRect& rect, int, TColumn& column, TGridDrawState state) {
            painted += static_cast<std::int64_t>(column.GetField()->GetDisplayText().size());
            grid->DefaultDrawColumnCell(rect, column, state);
        };
    }

    /// From the last record, ten pages up, each painted; the checksum is what the grid showed.
    std::int64_t Run() {
        std::int64_t sum = 0;
        painted = 0;
        table.rows->Last();
        for (int page = 0; page < 10; ++page) {
            grid->Press(VK_PRIOR);
            grid->PaintTo(canvas->GetCanvas(), 0, 0);
            sum += grid->GetDataLink().GetActiveRecord() + grid->GetDataLink().GetRecordCount();
        }
        if (painted == 0) std::abort();  // Nothing was painted: the figure would mean nothing.
        return sum;
    }

    test::EngineTable table;
    TPagedGrid* grid = New<TPagedGrid>(table.form.get()).release();
    Owned<TBitmap> canvas = New<TBitmap>();
    std::int64_t painted = 0;
};

}  // namespace

int main() {
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    Page large(200000);
    Page small(200);
    return bench::PrintRatio([&] { return large.Run(); }, [&] { return small.Run(); });
}
