/*
 * Tests a registry that is kept in files, inside scratch folders supplied by the fixture. An
 * object opens a key and then reads and writes the values in it, while second objects and a child
 * process check that changes reach the files. The last test follows the machine identifier through
 * its three sources: a random one that is kept, one derived from the system's file, and one
 * written explicitly.
 */
#include "platform/system/registry.h"

#include "platform/rtl/file_stream.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_registry.h"

namespace qx::test {
namespace {

// `scratch` is declared first so that it is set up before `registry` and outlives it.
struct Registry : testing::Test {
    static std::string MachineGuid() {
        // A new object for each call, so that two equal answers show what is stored and not what
        // an object remembers.
        TRegistry machine(HKEY_LOCAL_MACHINE);
        EXPECT_TRUE(machine.OpenKey(CryptographyKeyPath));
        return machine.ReadString("MachineGuid");
    }

    ScratchRegistry scratch;
    TRegistry registry;
};

TEST_F(Registry, KeepsKeysAndTypedValues) {
    // The length 12 takes in the zero byte. `%41` must come back as written and not turn into `A`.
    const std::string odd("[a]=%41:\r\n\0\xFF", 12);
    // No key is open yet, so there is nowhere to write.
    EXPECT_THROW(registry.WriteString("a", "1"), ERegistryException);
    EXPECT_FALSE(registry.OpenKey("Tool\\Zeta"));
    ASSERT_TRUE(registry.OpenKey("Tool\\Zeta", true));
    // Paths start at the root with or without the leading backslash: "tool\\alpha" below also
    // lands beside Zeta, not under the key that is open.
    ASSERT_TRUE(registry.OpenKey("\\TOOL\\" + odd, true));
    registry.WriteString(odd, odd);
    registry.WriteString("", "%HOME%");
    registry.WriteInteger("Count", 3);
    ASSERT_TRUE(registry.OpenKey("tool\\alpha", true));

    TRegistry other;
    ASSERT_TRUE(other.OpenKey("tool"));
    // Key names are sorted without regard to case, since "alpha" comes before "Zeta". Value names
    // keep the order of writing; sorted, the empty name would come first.
    EXPECT_EQ(other.GetKeyNames(), (Log{"alpha", "Zeta", odd}));
    ASSERT_TRUE(other.OpenKey("tool\\" + odd));
    EXPECT_EQ(other.ReadString(odd), odd);
    EXPECT_EQ(other.ReadString(""), "%HOME%");
    // "Count" holds an integer, and it is not converted to text.
    EXPECT_FALSE(other.TryReadString("Count"));
    EXPECT_TRUE(other.DeleteValue("COUNT"));
    EXPECT_FALSE(other.DeleteValue("Count"));
    EXPECT_EQ(other.GetValueNames(), (Log{odd, ""}));

    EXPECT_FALSE(TRegistry(HKEY_LOCAL_MACHINE).KeyExists("Tool"));
    EXPECT_FALSE(TRegistry(0x80000004).OpenKey("Tool", true));
    EXPECT_FALSE(other.DeleteKey("\\"));
    // The subkeys go too, so `registry`, whose open key lay below "Tool", can no longer write.
    EXPECT_TRUE(other.DeleteKey("Tool"));
    EXPECT_THROW(registry.WriteString("a", "1"), ERegistryException);
}

TEST_F(Registry, TwoWritersLoseNothing) {
    const auto write = [&](const std::string& prefix) {
        ASSERT_TRUE(registry.OpenKey("Shared", true));
        // Each write has to keep what the other process added in the meantime, or fewer than 80
        // values remain.
        for (int i = 0; i < 40; ++i) registry.WriteString(prefix + std::to_string(i), "1");
    };
    ChildProcess other([&] { write("a"); });
    write("b");
    ASSERT_TRUE(other.Succeeds());
    EXPECT_EQ(registry.GetValueNames().size(), 80U);
}

TEST_F(Registry, ADamagedFileIsReportedAndNotOverwritten) {
    ASSERT_TRUE(registry.OpenKey("Tool", true));
    const std::string file = scratch.UserFolder() + "/qx/registry/HKEY_CURRENT_USER";
    // The file changes while the key is open, so the next write must read it again and refuse,
    // instead of saving an earlier state over it.
    WriteFileBytes(file, "[\\Tool]\nrubbish\n");
    EXPECT_THROW(registry.WriteString("a", "1"), ERegistryException);
    EXPECT_EQ(ReadFileBytes(file), "[\\Tool]\nrubbish\n");
}

TEST_F(Registry, AlwaysSuppliesAMachineGuid) {
    const std::string random = MachineGuid();
    EXPECT_TRUE(TryStringToGUID(random));
    // The random identifier must be stored on first use, or the second call would give another.
    EXPECT_EQ(MachineGuid(), random);
    EXPECT_EQ(RunCommand("stat -c %a " + scratch.UserFolder() + "/qx/machine-guid").output, "600\n");

    // Stored values depend on this derivation.
    WriteFileBytes(scratch.SystemFolder() + "/machine-id", "0123456789abcdef0123456789abcdef\n");
    // The system's file takes precedence over the stored random identifier, and a value written
    // below over both.
    EXPECT_EQ(MachineGuid(), "{49BABBAD-AC25-9926-2C1A-A0E6395874CE}");

    TRegistry machine(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(machine.OpenKey(CryptographyKeyPath));
    machine.WriteString("MachineGuid", "chosen");
    EXPECT_EQ(MachineGuid(), "chosen");
}

}  // namespace
}  // namespace qx::test
