/*
 * Holds the grid's small marks as XPM text and hands them out in two steps. Registration stores
 * each text as a bitmap resource under its name, and the load functions later fetch the bitmaps by
 * those names into an image list. Both steps walk the same two tables, so registration has to run
 * before loading. The place of an entry in its table becomes the index of its image in the list.
 */
#include "dbcontrols/grid_images.h"

#include <array>
#include <string_view>

#include "platform/gui/graphics/image_list.h"
#include "platform/gui/resources.h"

namespace qx {
namespace {

// Teal is transparent.
constexpr std::string_view kKey = R"(/* XPM */
static const char* key[] = {
"8 12 3 1", "t c #008080", "k c #000000", "y c #E0C020",
"tttttttt",
"ttkkkttt",
"tkyyyktt",
"tkyktykt",
"tkyyyktt",
"ttkykttt",
"tttkyktt",
"tttkykkt",
"tttkyktt",
"tttkykkt",
"ttttkttt",
"tttttttt"};
)";

constexpr std::string_view kIndex = R"(/* XPM */
static const char* index[] = {
"8 12 3 1", "t c #008080", "k c #000000", "b c #2050C0",
"tttttttt",
"tkkkkkkt",
"tkbbbbkt",
"tkkkkkkt",
"tttttttt",
"tkkkkkkt",
"tkbbbbkt",
"tkkkkkkt",
"tttttttt",
"tkkkkkkt",
"tkbbbbkt",
"tkkkkkkt"};
)";

constexpr std::string_view kSortDown = R"(/* XPM */
static const char* sort[] = {
"8 12 2 1", "t c #008080", "k c #000000",
"tttttttt",
"tttkkttt",
"tttkkttt",
"tttkkttt",
"tttkkttt",
"tttkkttt",
"kkkkkkkk",
"tkkkkkkt",
"ttkkkktt",
"tttkkttt",
"tttttttt",
"tttttttt"};
)";

constexpr std::string_view kArrow = R"(/* XPM */
static const char* arrow[] = {
"6 11 2 1", "t c #008080", "k c #000000",
"tttttt",
"tttttt",
"kttttt",
"kktttt",
"kkkttt",
"kkkktt",
"kkkttt",
"kktttt",
"kttttt",
"tttttt",
"tttttt"};
)";

constexpr std::string_view kEdit = R"(/* XPM */
static const char* edit[] = {
"6 11 2 1", "t c #008080", "k c #000000",
"kktkkt",
"ttkttt",
"ttkttt",
"ttkttt",
"ttkttt",
"ttkttt",
"ttkttt",
"ttkttt",
"ttkttt",
"ttkttt",
"kktkkt"};
)";

constexpr std::string_view kInsert = R"(/* XPM */
static const char* insert[] = {
"6 11 2 1", "t c #008080", "k c #000000",
"tttttt",
"tttttt",
"ttkttt",
"ktktkt",
"tkkktt",
"kkkkkt",
"tkkktt",
"ktktkt",
"ttkttt",
"tttttt",
"tttttt"};
)";

constexpr std::string_view kMultiDot = R"(/* XPM */
static const char* dot[] = {
"6 11 2 1", "t c #008080", "k c #000000",
"tttttt",
"tttttt",
"tttttt",
"tttttt",
"tkkktt",
"tkkktt",
"tkkktt",
"tttttt",
"tttttt",
"tttttt",
"tttttt"};
)";

// A smaller arrow, five rows high instead of seven, above the dot of the previous picture, which
// sits two rows lower here.
constexpr std::string_view kMultiArrow = R"(/* XPM */
static const char* multiarrow[] = {
"6 11 2 1", "t c #008080", "k c #000000",
"kttttt",
"kktttt",
"kkkttt",
"kktttt",
"kttttt",
"tttttt",
"tkkktt",
"tkkktt",
"tkkktt",
"tttttt",
"tttttt"};
)";

struct NamedImage {
    const char* name;
    std::string_view xpm;
};

// The order gives the indexes in the list: 0 is the key, 1 the index, 2 the sort mark. Inserting
// an entry shifts the ones after it.
constexpr std::array<NamedImage, 3> kTitleImages{{{"DAOKEY", kKey}, {"DAOINDEX", kIndex}, {"DAOSORTDOWN", kSortDown}}};
constexpr std::array<NamedImage, 5> kIndicatorImages{{{"DAOARROW", kArrow},
                                                      {"DAOEDIT", kEdit},
                                                      {"DAOINSERT", kInsert},
                                                      {"DAOMULTIDOT", kMultiDot},
                                                      {"DAOMULTIARROW", kMultiArrow}}};

/// The list takes the size of the first bitmap.
template <std::size_t N>
void Load(TImageList& images, const std::array<NamedImage, N>& named) {
    // A list that is loaded again starts empty, so the indexes do not move up by N.
    images.Clear();
    for (std::size_t i = 0; i < N; ++i) {
        const auto bitmap = New<TBitmap>();
        bitmap->LoadFromResourceName(named[i].name);
        // The size is set once, before the first image goes in, so the pictures of one table must
        // share it: 8 by 12 for the titles, 6 by 11 for the indicators.
        if (i == 0) {
            images.SetWidth(bitmap->GetWidth());
            images.SetHeight(bitmap->GetHeight());
        }
        // Teal is #008080, the colour that each XPM declares as t; a mark drawn in it would
        // vanish.
        images.AddMasked(*bitmap, clTeal);
    }
}

}  // namespace

void QXRegisterGridImages() {
    for (const NamedImage& image : kTitleImages) RegisterResource(RT_BITMAP, image.name, image.xpm);
    for (const NamedImage& image : kIndicatorImages) RegisterResource(RT_BITMAP, image.name, image.xpm);
}

void QXLoadGridTitleImages(TImageList& images) { Load(images, kTitleImages); }
void QXLoadGridIndicatorImages(TImageList& images) { Load(images, kIndicatorImages); }

}  // namespace qx
