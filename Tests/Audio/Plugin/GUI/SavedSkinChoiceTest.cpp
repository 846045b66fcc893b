#include "GUI/Mac/NativeTestSupport.h"
#include "Support/TemporaryFolder.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// A copy of the editor's module under a name of the test's choice: its shared data folder is the name
// cut before its last '.', followed by " data".
class CGUIModuleCopy
{
public:
    CGUIModuleCopy(const fs::path& folder, const std::string& name)
    {
        fs::create_directories(folder);
        const fs::path file = folder / name;
        fs::copy_file(ORVAK_TEST_GUI_MODULE, file, fs::copy_options::overwrite_existing);
        m_module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        EXPECT_NE(m_module, nullptr) << dlerror();
    }
    ~CGUIModuleCopy()
    {
        if (m_module != nullptr)
            dlclose(m_module);
    }
    CGUIModuleCopy(const CGUIModuleCopy&) = delete;
    CGUIModuleCopy& operator=(const CGUIModuleCopy&) = delete;

    // The "skinFile" item an editor of this copy writes for the preset's own skin at the path.
    std::string Save(const std::string& path) { return Call("GUIModuleSaveSkinFile", path); }
    // The skin file an editor of this copy takes from a saved "skinFile" item.
    std::string Restore(const std::string& text) { return Call("GUIModuleRestoreSkinFile", text); }

private:
    std::string Call(const char* function, const std::string& argument)
    {
        using Function = void (*)(const char*, char*, size_t);
        auto* call = m_module != nullptr ? reinterpret_cast<Function>(dlsym(m_module, function)) : nullptr;
        if (call == nullptr)
            return "(no module)";
        char out[4096] = {};
        call(argument.c_str(), out, sizeof out);
        return out;
    }

    void* m_module = nullptr;
};

class SavedSkinChoice : public OrvakTest::CNativeTest
{
protected:
    OrvakTest::CTemporaryFolder m_folder;
};
} // namespace

TEST_F(SavedSkinChoice, ASkinUnderTheDataFolderTravelsWithItAndOneOutsideStaysWhereItIs)
{
    const fs::path first = fs::path(m_folder.Path()) / "first";
    const fs::path second = fs::path(m_folder.Path()) / "elsewhere" / "second";
    CGUIModuleCopy saving(first, "My.Plugin.x");
    CGUIModuleCopy restoring(second, "Other.Plugin.so");

    const std::string inside = (first / "My.Plugin data" / "Skins" / "Dark.xml").string();
    const std::string saved = saving.Save(inside);
    EXPECT_EQ(saved, "Skins/Dark.xml");
    EXPECT_EQ(restoring.Restore(saved), (second / "Other.Plugin data" / "Skins" / "Dark.xml").string());

    const std::string outside = (first / "My.Plugin data.xml").string();
    EXPECT_EQ(saving.Save(outside), outside) << "a sibling whose name starts like the folder is outside";
    EXPECT_EQ(restoring.Restore(outside), outside);
}
