/*
 * Tests that a skin gets from the plug-in's private and shared models the objects it links to, and
 * not the others. The fixture writes both model files, connects a real model object to the record
 * and then puts it there in place of the test model before the editor reconnects. TearDown
 * disconnects the editor first, then the models, and stops their loop last.
 */
#include "Audio/Plugin/GUI/EditorTestSupport.h"

#include "Orvak/Audio/Plugin/CAudioPluginModel.h"
#include "Orvak/Audio/Plugin/PluginModelObjects.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinModel.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The editor over the plug-in's real models: a private and a shared model file, read on the models'
// own loop thread when the instance connects.
class ImportedModels : public PluginGUITests::EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        // The models' loop has to run before a model connects, since the files are read on it.
        ASSERT_TRUE(Orvak::Audio::Plugin::StartPluginModels());
        m_paths.model = Write("model.model", R"(<MODEL><PARAM id="gain" max="1" exposed="true"/>)"
                                             R"(<PARAM id="unused" max="1" exposed="true"/></MODEL>)");
        m_paths.sharedModel = Write("shared.model", R"(<MODEL><PARAM id="level" max="1" exposed="true"/></MODEL>)");
        // The paths must be in the record before the model connects, as connecting is what reads
        // the files.
        m_record.filePaths = &m_paths;
        m_pluginModel = std::make_unique<Orvak::Audio::Plugin::CAudioPluginModel>();
        m_pluginModel->SetConnections(&m_record);
        m_record.model = m_pluginModel.get();
        // The base set-up connected the editor while the record still held the test model, so it
        // connects again to get the real one.
        m_editor->SetConnections(&m_record);
    }

    void TearDown() override
    {
        m_editor->SetConnections(nullptr);
        // The model is null when an assertion in SetUp returned before it was made.
        if (m_pluginModel)
            m_pluginModel->SetConnections(nullptr);
        m_pluginModel.reset();
        Orvak::Audio::Plugin::StopPluginModels();
        EditorTest::TearDown();
    }

    Orvak::SkinEngine::CParamObject* SkinParam(const char* id)
    {
        return Orvak::SkinEngine::FindDictionaryObject<Orvak::SkinEngine::CParamObject>(
            m_editor->GetSkinWindow().GetSkinData().GetModel().GetObjects(), id, false);
    }

    std::unique_ptr<Orvak::Audio::Plugin::CAudioPluginModel> m_pluginModel;
};
} // namespace

TEST_F(ImportedModels, TheSkinSeesTheObjectsOfBothModelsThatItNamesAndNoOthers)
{
    ASSERT_NE(m_pluginModel->GetSkinModel(), nullptr);
    ASSERT_NE(m_pluginModel->GetSharedSkinModel(), nullptr);
    // "gain" and "level" each appear in a link, while "unused" is exposed by the private model but
    // linked nowhere, which is why it must stay out.
    m_settings->SetSkinFile(Write("skin.xml", R"(<SKIN><PARAM id="a" max="1"/><PARAM id="b" max="1"/>)"
                                              R"(<PARAM_LINK from="gain" to="a"/><PARAM_LINK from="level" to="b"/>)"
                                              R"(</SKIN>)")
                                .c_str());
    m_editor->SetConnections(&m_record);
    ASSERT_TRUE(m_editor->Open(m_parent));
    ASSERT_TRUE(SkinShown());
    EXPECT_TRUE(AlertTexts().empty());
    EXPECT_NE(SkinParam("gain"), nullptr) << "from the private model";
    EXPECT_NE(SkinParam("level"), nullptr) << "from the shared model";
    EXPECT_EQ(SkinParam("unused"), nullptr) << "not named by the skin";
}
