// Ini files: reading every entry of any file, then changing one.

#include <array>
#include <fstream>
#include <vector>

#include "fuzz/fuzz_target.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/text/text.h"
#include "platform/system/ini_file.h"

QX_FUZZ_TARGET(ini_file) {
    using namespace qx;
    const std::string path = fuzz::ScratchFolder() + "/fuzz.ini";
    // The unnamed stream is destroyed at the end of this statement, which writes the file out
    // before TIniFile gets its path. Truncating drops the previous input, as the path stays the
    // same.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << input;
    const auto ini = New<TIniFile>(path);
    const auto sections = New<TStringList>();
    const auto names = New<TStringList>();
    std::vector<std::array<std::string, 3>> entries;
    ini->ReadSections(*sections);
    for (int i = 0; i < sections->GetCount(); ++i) {
        ini->ReadSection(sections->Get(i), *names);
        for (int j = 0; j < names->GetCount(); ++j) {
            const std::string section = sections->Get(i), name = names->Get(j);
            // Keeps what a lookup by name answers, not the raw line, so repeated names are
            // compared by the same rule before and after the change.
            entries.push_back({section, name, ini->ReadString(section, name, "")});
        }
    }
    ini->WriteString("Fuzz", "Key", "a value");
    fuzz::Expect(ini->ReadString("Fuzz", "Key", "") == "a value", "a written entry reads back");
    for (const auto& [section, name, value] : entries) {
        // This entry was just overwritten. Case is ignored, so [FUZZ] key is skipped too.
        if (AnsiSameText(section, "Fuzz") && AnsiSameText(name, "Key")) continue;
        fuzz::Expect(ini->ReadString(section, name, "") == value, "a change keeps the other entries");
    }
}
