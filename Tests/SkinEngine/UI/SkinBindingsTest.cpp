/*
 * Checks how skin elements are bound by identifier to model and plug-in objects, and what is
 * reported when that fails. Each element under test is registered with a handler that builds a
 * target on the model's placeholder, hands it to the model and runs the element's binding
 * operation. Load pre-parses the skin, exposes the objects it asks for and parses it fully; the
 * tests then compare the address a target is connected to with that of the object found by
 * identifier or of the placeholder. Targets record their state again as the model deletes them,
 * which is how unloading and failed loads are judged. The last test stops after the pre-parse and
 * looks only at the names it declares as required.
 */
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Audio/Plugin/PluginTestFilter.h"

#include "Orvak/Audio/Plugin/CGUIConnections.h"
#include "Orvak/Audio/Plugin/PluginModelObjects.h"
#include "Orvak/Audio/Plugin/TMTCaptureObjectFactory.h"
#include "Orvak/DataModel/Controls/CCurveViewer.h"
#include "Orvak/DataModel/Controls/CParamViewer.h"
#include "Orvak/DataModel/Controls/CStringViewer.h"
#include "Orvak/DataModel/Controls/CSurfaceViewer.h"
#include "Orvak/DataModel/Objects/CAction.h"
#include "Orvak/DataModel/Objects/CCaptureParam.h"
#include "Orvak/SkinEngine/Model/FindDictionaryObject.h"
#include "Orvak/SkinEngine/Model/ISkinModelExposure.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Orvak::Containers::IConstNamedAttributes;
using Orvak::DataModel::Objects::IConstAction;
using Orvak::DataModel::Objects::IConstParamInfo;
using Orvak::SkinEngine::CConstCurveObject;
using Orvak::SkinEngine::CConstParamObject;
using Orvak::SkinEngine::CConstStringObject;
using Orvak::SkinEngine::CConstSurfaceObject;
using Orvak::SkinEngine::CParamObject;
using Orvak::SkinEngine::CSkinModel;
using Orvak::SkinEngine::CSkinUIElementsHandler;
using Orvak::SkinEngine::CStringObject;
namespace Controls = Orvak::DataModel::Controls;

namespace
{
// Notes the source of every connection of its base: a model control or viewer.
template <class Base, class Source>
class TRecording : public Base
{
public:
    // The base receives its first source through its constructor, not through Connect, so the
    // pointer has to be set here as well.
    explicit TRecording(Source& source) : Base(source), m_source(&source) {}
    void Connect(Source& source) override
    {
        Base::Connect(source);
        m_source = &source;
    }
    // Erased to an address so that targets of different kinds compare alike. The comparison holds
    // only against a pointer that was also a Source before conversion, since with several bases
    // another type's pointer to the same object may differ.
    [[nodiscard]] const void* GetSource() const { return m_source; }

private:
    Source* m_source;
};

// Actions need no control or viewer here: the target is a bare connection that keeps the last
// action given to it.
class CActionTarget : public Orvak::Core::TIConnect<IConstAction>
{
public:
    explicit CActionTarget(IConstAction& action) : m_source(&action) {}
    void Connect(IConstAction& action) override { m_source = &action; }
    [[nodiscard]] const void* GetSource() const { return m_source; }

private:
    IConstAction* m_source;
};

// The parameter descriptions followed by a ruler.
class CRulerTarget : public Controls::CParamViewerConfig
{
public:
    using CParamViewerConfig::CParamViewerConfig;
    // Asks the configuration itself which description it follows, so no Connect override is
    // needed. The address is that of the description, not of the parameter holding it.
    [[nodiscard]] const void* GetSource() const { return &GetParamInfo(); }
};

// The plug-in's objects: two inputs, one output, one curve, string and surface.
struct SPlugin
{
    // Two inputs let the tests tell row 1 from row 0. The lists receive pointers to the info
    // members and the record pointers to the lists, all inside this object, so a copy of it would
    // still point into the original.
    SPlugin()
    {
        for (int i = 0; i < 2; ++i)
            inputs.items.emplace_back().GetInfo().SetMax(10.0f);
        outputs.items.emplace_back();
        curves.items.emplace_back().SetInfo(&curveInfo);
        strings.items.emplace_back().SetInfo(&stringInfo);
        surfaces.items.emplace_back().SetInfo(&surfaceInfo);
        record.inputParams = &inputs;
        record.outputParams = &outputs;
        record.outputCurves = &curves;
        record.outputStrings = &strings;
        record.outputSurfaces = &surfaces;
    }

    using CParams = PluginTests::TItems<Orvak::DataModel::Objects::CCaptureParam, CParamObject>;
    CParams inputs;
    CParams outputs;
    // The three info objects stand before the lists whose items point to them, so they are
    // destroyed after those items.
    Orvak::DataModel::Objects::CCurveInfo curveInfo{"Curve", ""};
    Orvak::DataModel::Objects::CStringInfo stringInfo;
    Orvak::DataModel::Objects::CSurfaceInfo surfaceInfo{"Surface", ""};
    PluginTests::TItems<Orvak::Audio::Plugin::CMTCurveFactory,
                        Orvak::DataModel::TIConstCaptureObjectFactory<const Orvak::Math::IFunction&,
                                                                      Orvak::DataModel::Objects::IConstCurveInfo>>
        curves;
    PluginTests::TItems<Orvak::Audio::Plugin::CMTStringFactory,
                        Orvak::DataModel::TIConstCaptureObjectFactory<const char*,
                                                                      Orvak::DataModel::Objects::IConstStringInfo>>
        strings;
    PluginTests::TItems<Orvak::Audio::Plugin::CMTSurfaceFactory,
                        Orvak::DataModel::TIConstCaptureObjectFactory<const Orvak::Math::IBinaryFunction&,
                                                                      Orvak::DataModel::Objects::IConstSurfaceInfo>>
        surfaces;
    // Declared last, so it is destroyed before the lists it points to.
    Orvak::Audio::Plugin::CGUIConnections record;
};

// A skin window whose skins reach the plug-in's objects and two actions, "OpenMenu" and "Undo", as the
// plug-in's editor offers them. Stand-ins for the widget elements, each a model control or viewer built
// on the model's placeholder and bound by the element's binding operation:
//   IMAGE_PARAM_KNOB and XY_PARAM_PAD, IMAGE_PARAM_METER, RULER and GRID, CURVE_GRAPH, TEXT_FIELD, TEXT,
//   SURFACE_COLORMAP_2DPLOT and IMAGE_ACTION_BUTTON; "prefix" goes to the operations that take one, and
//   "name" names the target.
// The model owns the targets: when it deletes them at unload, each notes whether it was back on its
// placeholder by then.
class SkinBindings : public OrvakTest::SkinWindowTest
{
protected:
    // Hides a target's type behind three functions: the address it is connected to now, the
    // address of the object of its kind with a given identifier (null if there is none), and the
    // address of its placeholder. Different targets can thus share one map.
    struct SBound
    {
        std::function<const void*()> source;
        std::function<const void*(const char* id)> find;
        std::function<const void*()> placeholder;
    };

    // Gives the model something it can delete through IDestroy, whatever the target's type, and
    // reports that moment.
    template <class Target>
    struct THeld : Orvak::Core::IDestroy
    {
        template <class Source>
        THeld(Source& source, std::function<void()> onDelete) : target(source), onDelete(std::move(onDelete))
        {
        }
        // The body of a destructor runs before the members are destroyed, so the callback can
        // still ask the target for its source.
        ~THeld() override { onDelete(); }
        Target target;
        std::function<void()> onDelete;
    };

    void SetUp() override
    {
        SkinWindowTest::SetUp();
        using Knob = TRecording<Controls::CParamControl, CParamObject>;
        // Both elements use the same writable binding; what differs is the prefix. With prefix
        // "x_" the attribute read is x_param_id, while a knob without the attribute looks for
        // plain param_id.
        for (const char* element : {"IMAGE_PARAM_KNOB", "XY_PARAM_PAD"})
            AddTarget<Knob, CParamObject>(
                element,
                [](CSkinUIElementsHandler& h, Knob& t, const IConstNamedAttributes& a) {
                    h.ConnectParamById(t, a, a.GetValue("prefix"));
                },
                [](CSkinModel& m) -> CParamObject& { return *m.GetNotFoundParam(); });
        using Meter = TRecording<Controls::CParamViewer, CConstParamObject>;
        // The meter binds read-only, so it accepts objects the knob must refuse, such as
        // dsp.output0 or dsp.input1.max.
        AddTarget<Meter, CConstParamObject>(
            "IMAGE_PARAM_METER",
            [](CSkinUIElementsHandler& h, Meter& t, const IConstNamedAttributes& a) { h.ConnectConstParamById(t, a); },
            [](CSkinModel& m) -> CConstParamObject& { return *m.GetNotFoundParam(); });
        // Bound to a description instead of a parameter, hence the placeholder is the info of the
        // not-found parameter. A GRID with prefix "y_" follows y_param_info_id and leaves
        // x_param_info_id alone.
        for (const char* element : {"RULER", "GRID"})
            AddTarget<CRulerTarget, IConstParamInfo>(
                element,
                [](CSkinUIElementsHandler& h, CRulerTarget& t, const IConstNamedAttributes& a) {
                    h.ConnectParamInfoById(t, a, a.GetValue("prefix"));
                },
                [](CSkinModel& m) -> IConstParamInfo& { return m.GetNotFoundParam()->GetInfo(); });
        using Graph = TRecording<Controls::CCurveViewer, CConstCurveObject>;
        AddTarget<Graph, CConstCurveObject>(
            "CURVE_GRAPH",
            [](CSkinUIElementsHandler& h, Graph& t, const IConstNamedAttributes& a) { h.ConnectConstCurveById(t, a); },
            [](CSkinModel& m) -> CConstCurveObject& { return *m.GetNotFoundCurve(); });
        using Field = TRecording<Controls::CStringControl, CStringObject>;
        // The writable string binding; TEXT below is its read-only counterpart. Both start on the
        // same not-found string, seen through different types.
        AddTarget<Field, CStringObject>(
            "TEXT_FIELD",
            [](CSkinUIElementsHandler& h, Field& t, const IConstNamedAttributes& a) { h.ConnectStringById(t, a); },
            [](CSkinModel& m) -> CStringObject& { return *m.GetNotFoundString(); });
        using Text = TRecording<Controls::CStringViewer, CConstStringObject>;
        AddTarget<Text, CConstStringObject>(
            "TEXT",
            [](CSkinUIElementsHandler& h, Text& t, const IConstNamedAttributes& a) { h.ConnectConstStringById(t, a); },
            [](CSkinModel& m) -> CConstStringObject& { return *m.GetNotFoundString(); });
        using Map = TRecording<Controls::CSurfaceViewer, CConstSurfaceObject>;
        AddTarget<Map, CConstSurfaceObject>(
            "SURFACE_COLORMAP_2DPLOT",
            [](CSkinUIElementsHandler& h, Map& t, const IConstNamedAttributes& a) { h.ConnectConstSurfaceById(t, a); },
            [](CSkinModel& m) -> CConstSurfaceObject& { return *m.GetNotFoundSurface(); });
        AddTarget<CActionTarget, IConstAction>(
            "IMAGE_ACTION_BUTTON",
            [](CSkinUIElementsHandler& h, CActionTarget& t, const IConstNamedAttributes& a) {
                h.ConnectActionById(t, a);
            },
            [](CSkinModel& m) -> IConstAction& { return *m.GetNotFoundAction(); });
    }

    // Registers a handler that creates one target for each parsed element of this name. Source
    // must be the type the target records: the placeholder and the lookup both yield Source
    // addresses, which keeps the pointer comparisons valid.
    template <class Target, class Source>
    void AddTarget(const char* element,
                   std::function<void(CSkinUIElementsHandler&, Target&, const IConstNamedAttributes&)> connect,
                   std::function<Source&(CSkinModel&)> placeholder)
    {
        // The handler runs during a later parse, when this call has returned, so it captures the
        // functions by value.
        m_elements.Also(element, [this, element, connect, placeholder](CSkinUIElementsHandler& h,
                                                                       const IConstNamedAttributes& a) {
            CSkinModel& model = h.GetSkinData().GetModel();
            const char* name = a.GetValue("name");
            // Elements without a name are filed under their element name, so two unnamed elements
            // of one kind would overwrite each other's entry. A skin that repeats an element has
            // to name each one.
            const std::string key = name != nullptr ? name : element;
            // Looks the entry up when called, not now: the entry is made further down. It must
            // still be in m_bound when the model deletes the target, as at() throws for a missing
            // key.
            const auto source = [this, key] { return m_bound.at(key).source(); };
            const auto atPlaceholder = [placeholder, &model] { return static_cast<const void*>(&placeholder(model)); };
            // The callback compares source and placeholder while the model is deleting the target,
            // so the placeholder has to exist at that point too.
            auto* held = new THeld<Target>(placeholder(model), [this, key, source, atPlaceholder] {
                m_onPlaceholderAtDelete[key] = source() == atPlaceholder();
            });
            // From here on the model owns the target. The raw pointer taken next, and the source
            // function using it, are good only until the skin is unloaded.
            model.TakeOwnership(held);
            Target* target = &held->target;
            m_bound[key] = SBound{[target] { return target->GetSource(); },
                                  [this](const char* id) -> const void* {
                                      // Searches by type as well as by name, at the time of the
                                      // call: an object of another kind under this identifier is
                                      // not a match.
                                      return Orvak::SkinEngine::FindDictionaryObject<Source>(Model().GetObjects(), id,
                                                                                             false);
                                  },
                                  atPlaceholder};
            // Runs last, when ownership and the map entry are settled, so a binding that fails
            // still leaves a target whose deletion can be recorded.
            connect(h, *target, a);
            return true;
        });
    }

    CSkinModel& Model() { return m_window->GetSkinData().GetModel(); }

    // Loads as the plug-in's editor does: the pre-parse, the plug-in's objects and actions the skin asks
    // for, then the full parse. The parse report's texts are added to m_report.
    bool Load(const std::string& content)
    {
        // Unloading must come before the maps are cleared: deleting the old targets reads m_bound
        // and writes m_onPlaceholderAtDelete. Clearing first would make at() throw inside a
        // destructor.
        m_window->DestroySystemObject();
        m_bound.clear();
        m_onPlaceholderAtDelete.clear();
        // Limits the texts to this load. m_report itself is not cleared here and grows over
        // several loads unless the test empties it.
        m_presenter.texts.clear();
        const std::string path = m_folder.Write("skin.xml", "<SKIN>" + content + "</SKIN>");
        Orvak::SkinEngine::ISkinModelExposure* exposure = m_window->PreParse(path.c_str());
        if (exposure == nullptr)
            return false;
        // Has to stand between the two parses: the pre-parse tells which objects the skin needs,
        // and the full parse binds to them by identifier.
        Orvak::Audio::Plugin::ExposePluginObjects(m_plugin.record, Model(), exposure, nullptr, nullptr, nullptr,
                                                  nullptr);
        for (const char* action : {"OpenMenu", "Undo"})
            if (exposure->IsRequired(action))
                Model().AddAction(action, new Orvak::DataModel::Objects::CAction(nullptr, 0), true);
        const bool loaded = m_window->Load(*m_parent, path.c_str(), true);
        // Copied after successful loads too, which lets a test check that a good skin reported no
        // error.
        for (const std::string& text : m_presenter.texts)
            m_report += text;
        return loaded;
    }

    // Whether the target is connected to the object the identifier names.
    bool IsBoundTo(const std::string& name, const char* id)
    {
        const SBound& bound = m_bound.at(name);
        const void* object = bound.find(id);
        // The null test makes an identifier without an object of the target's kind count as not
        // bound.
        return object != nullptr && bound.source() == object;
    }

    // Usable only while the skin is loaded, since it reads the live target; after unloading,
    // consult m_onPlaceholderAtDelete.
    bool IsOnPlaceholder(const std::string& name) { return m_bound.at(name).source() == m_bound.at(name).placeholder(); }

    // One plug-in serves all loads of a test, so a reload meets the same objects again.
    SPlugin m_plugin;
    std::map<std::string, SBound> m_bound;
    // Written by the targets' deletion, keyed like m_bound. An absent key means that the target
    // has not been deleted since the last Load began.
    std::map<std::string, bool> m_onPlaceholderAtDelete;
    std::string m_report;
};

// Provides a parameter and a string owned by the skin. "p" also serves as the existing object of
// the wrong kind in the failing cases below.
constexpr const char* kModel = R"(<PARAM id="p" max="10"/><STRING id="s" value="text"/>)";
} // namespace

TEST_F(SkinBindings, EachBindingConnectsToAnObjectOfItsKindAndNamesTheKindItMissed)
{
    struct SCase
    {
        const char* element;
        const char* id;
        // Empty: the target is connected to the object.
        const char* error;
    };
    // The wrong-kind rows name objects that do exist, so the message must state the kind that was
    // wanted. Where a button has both action and action_id, the row expects action to win:
    // OpenMenu, not Undo.
    const SCase cases[] = {
        {R"(<IMAGE_PARAM_KNOB param_id="p"/>)", "p", ""},
        // A skin's own parameter takes new limits through its companions; the plug-in's do not.
        {R"(<IMAGE_PARAM_KNOB param_id="p.max"/>)", "p.max", ""},
        {R"(<IMAGE_PARAM_KNOB param_id="dsp.input1.max"/>)", "dsp.input1.max",
         "dsp.input1.max: Unknown parameter identifier (wrong object type)."},
        {R"(<IMAGE_PARAM_METER param_id="dsp.input1.max"/>)", "dsp.input1.max", ""},
        {R"(<IMAGE_PARAM_KNOB param_id="dsp.input1"/>)", "dsp.input1", ""},
        {R"(<IMAGE_PARAM_KNOB param_id="dsp.output0"/>)", "dsp.output0",
         "dsp.output0: Unknown parameter identifier (wrong object type)."},
        {R"(<IMAGE_PARAM_METER param_id="dsp.output0"/>)", "dsp.output0", ""},
        {R"(<XY_PARAM_PAD prefix="x_" x_param_id="dsp.input0" y_param_id="p"/>)", "dsp.input0", ""},
        {R"(<RULER param_info_id="p.info"/>)", "p.info", ""},
        {R"(<RULER param_info_id="p"/>)", "p", "p: Unknown parameter info identifier (wrong object type)."},
        {R"(<GRID prefix="y_" x_param_info_id="p.info" y_param_info_id="dsp.output_curve0.y_info"/>)",
         "dsp.output_curve0.y_info", ""},
        {R"(<CURVE_GRAPH curve_id="dsp.output_curve0"/>)", "dsp.output_curve0", ""},
        {R"(<CURVE_GRAPH curve_id="p"/>)", "p", "p: Unknown read only curve identifier (wrong object type)."},
        {R"(<TEXT_FIELD string_id="s"/>)", "s", ""},
        {R"(<TEXT_FIELD string_id="dsp.output_string0"/>)", "dsp.output_string0",
         "dsp.output_string0: Unknown string identifier (wrong object type)."},
        {R"(<TEXT string_id="dsp.output_string0"/>)", "dsp.output_string0", ""},
        {R"(<TEXT string_id="p"/>)", "p", "p: Unknown read only string identifier (wrong object type)."},
        {R"(<SURFACE_COLORMAP_2DPLOT surface_id="dsp.output_surface0"/>)", "dsp.output_surface0", ""},
        {R"(<SURFACE_COLORMAP_2DPLOT surface_id="dsp.output_curve0"/>)", "dsp.output_curve0",
         "dsp.output_curve0: Unknown read only surface identifier (wrong object type)."},
        {R"(<IMAGE_ACTION_BUTTON action="OpenMenu" action_id="Undo"/>)", "OpenMenu", ""},
        {R"(<IMAGE_ACTION_BUTTON action_id="Undo"/>)", "Undo", ""},
        {R"(<IMAGE_ACTION_BUTTON action="p"/>)", "p", "p: Unknown action identifier (wrong object type)."},
    };
    for (const SCase& c : cases)
    {
        // Load only appends, so without this an error from an earlier row could satisfy the search
        // for a later one.
        m_report.clear();
        const std::string element = c.element;
        // Cuts out the element name, which is the key of an unnamed target. For "<TEXT
        // string_id=..." the space is at 5, so substr(1, 4) gives "TEXT". Rows must therefore have
        // a space right after the element name and no name attribute.
        const std::string name = element.substr(1, element.find(' ') - 1);
        const bool loaded = Load(kModel + element);
        if (*c.error == '\0')
        {
            EXPECT_TRUE(loaded) << c.element << m_report;
            EXPECT_TRUE(IsBoundTo(name, c.id)) << c.element;
        }
        else
        {
            EXPECT_FALSE(loaded) << c.element;
            EXPECT_NE(m_report.find(c.error), std::string::npos) << c.element << m_report;
            // The entry can only come from this load, as Load cleared the map before parsing. It
            // shows that the failed load has already deleted its target, and that the target was
            // on its placeholder then.
            EXPECT_TRUE(m_onPlaceholderAtDelete.at(name)) << c.element;
        }
    }
}

TEST_F(SkinBindings, AMissingAttributeBindsNothingAndAnEmptyOneIsLookedUp)
{
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_KNOB name="k"/><IMAGE_ACTION_BUTTON name="a"/>)")) << m_report;
    EXPECT_TRUE(IsOnPlaceholder("k"));
    EXPECT_TRUE(IsOnPlaceholder("a"));
    // Staying on the placeholder is no fault when the attribute is absent, so the report must be
    // free of errors, not merely the load successful.
    EXPECT_EQ(m_report.find("error"), std::string::npos) << m_report;

    EXPECT_FALSE(Load(R"(<IMAGE_PARAM_KNOB name="k" param_id=""/>)"));
    // The identifier is printed between "error: " and ": Unknown"; being empty, it leaves the two
    // colons separated by a single space.
    EXPECT_NE(m_report.find("- error: : Unknown identifier (object does not exist)."), std::string::npos) << m_report;
}

TEST_F(SkinBindings, EveryUnknownIdentifierIsReportedInDocumentOrder)
{
    // The identifiers run b, a, c, so a report sorted by name would fail, as would one that stops
    // at the first error.
    EXPECT_FALSE(Load(R"(<IMAGE_PARAM_KNOB name="1" param_id="b"/><TEXT name="2" string_id="a"/>
                         <CURVE_GRAPH name="3" curve_id="c"/>)"));
    const size_t b = m_report.find("b: Unknown identifier (object does not exist).");
    const size_t a = m_report.find("a: Unknown identifier (object does not exist).");
    const size_t c = m_report.find("c: Unknown identifier (object does not exist).");
    // Checking c alone is enough. A missing text gives npos, the largest size_t: without b the
    // first comparison below fails, and without a the second does.
    ASSERT_NE(c, std::string::npos) << m_report;
    EXPECT_LT(b, a);
    EXPECT_LT(a, c);
}

TEST_F(SkinBindings, UnloadingPutsEveryTargetBackOnItsPlaceholderBeforeTheObjectsGo)
{
    const std::string skin = std::string(kModel) + R"(<IMAGE_PARAM_KNOB param_id="dsp.input1"/>
        <IMAGE_PARAM_METER param_id="dsp.output0"/><RULER param_info_id="p.info"/>
        <CURVE_GRAPH curve_id="dsp.output_curve0"/><TEXT_FIELD string_id="s"/>
        <TEXT string_id="dsp.output_string0"/><SURFACE_COLORMAP_2DPLOT surface_id="dsp.output_surface0"/>
        <IMAGE_ACTION_BUTTON action="OpenMenu"/>)";
    // The second round repeats everything on the same window and plug-in, so objects must be
    // bindable again after an unload.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(Load(skin)) << m_report;
        // Confirms that the targets have left their placeholders; otherwise finding them there
        // after unloading would prove nothing.
        for (const auto& [name, bound] : m_bound)
            EXPECT_FALSE(IsOnPlaceholder(name)) << name;
        m_window->DestroySystemObject();
        // One entry for each of the eight binding elements in the skin. Without the count, a
        // target that was not deleted would go unnoticed, and an empty map would pass the loop.
        ASSERT_EQ(m_onPlaceholderAtDelete.size(), 8u);
        for (const auto& [name, onPlaceholder] : m_onPlaceholderAtDelete)
            EXPECT_TRUE(onPlaceholder) << name;
    }
}

TEST_F(SkinBindings, ABindingMayNameAPropertyOfAnElementWrittenAfterIt)
{
    // Both bindings precede the elements with ids g and t, so they can succeed only if those
    // elements' properties are in the model by the time the identifiers are resolved.
    ASSERT_TRUE(Load(R"(<IMAGE_PARAM_KNOB name="k" param_id="g.spacing"/><IMAGE_PARAM_METER name="m" param_id="t.display"/>
        <ROW id="g" spacing="3"/><TABLE id="t"/>)"))
        << m_report;
    EXPECT_TRUE(IsBoundTo("k", "g.spacing"));
    EXPECT_TRUE(IsBoundTo("m", "t.display"));
}

TEST_F(SkinBindings, ThePreParseDeclaresWhatTheBindingElementsNameWhereverTheyStand)
{
    struct SCase
    {
        const char* elements;
        // Names the pre-parse has to report as required, and below them names that occur in or
        // could be derived from the same elements but must not be reported.
        std::vector<const char*> declared;
        std::vector<const char*> left;
    };
    // Which attributes count depends on the element: x_param_id is collected from a pad but not
    // from a knob. A VIEW_3D declares its six transform names only with a non-empty id and
    // persistent_viewpoint equal to "true"; "yes" declares none. The last row covers nested
    // elements and the two ends of a PARAM_LINK.
    const SCase cases[] = {
        {R"(<IMAGE_PARAM_KNOB/><IMAGE_PARAM_KNOB param_id="k1" x_param_id="k2"/>)", {"k1"}, {"k2"}},
        {R"(<XY_ZOOM_SELECT_PAD x_param_id="z1" y_param_id="z2" x_zoom_param_id="z3" y_zoom_param_id="z4"
                                x_offset_param_id="z5" y_offset_param_id="z6" z_param_id="z7"/>)",
         {"z1", "z2", "z3", "z4", "z5", "z6"},
         {"z7"}},
        {R"(<XYZ_PARAM_SCRATCH_PAD x_param_id="s1" y_param_id="s2" z_param_id="s3" param_id="s4"/>)",
         {"s1", "s2", "s3"},
         {"s4"}},
        {R"(<XY_CURVES_3D x_curve_id="c1" y_curve_id="c2" curve_id="c3"/>)", {"c1", "c2"}, {"c3"}},
        {R"(<GRID_3D x_param_info_id="i1" z_param_info_id="i2" param_info_id="i3"/><COLOR_SCALE param_info_id="i4"/>)",
         {"i1", "i2", "i4"},
         {"i3"}},
        {R"(<INVISIBLE_ACTION_BUTTON action="a1" action_id="a2"/>)", {"a1", "a2"}, {}},
        {R"(<VIEW_3D id="v" persistent_viewpoint="true"/>)",
         {"v.transform.tx", "v.transform.ty", "v.transform.tz", "v.transform.rx", "v.transform.ry", "v.transform.rz"},
         {}},
        {R"(<VIEW_3D id="w" persistent_viewpoint="yes"/><VIEW_3D persistent_viewpoint="true"/>
            <VIEW_3D id="" persistent_viewpoint="true"/>)",
         {},
         {"w.transform.tx", ".transform.tx"}},
        {R"(<ROW><IMAGE><TABLE><TOOLTIP string_id="t1"/></TABLE></IMAGE></ROW><SURFACE_COLORMAP_2DPLOT surface_id="t2"/>
            <PARAM_LINK from="t3" to="t4"/>)",
         {"t1", "t2", "t3", "t4"},
         {}},
    };
    for (const SCase& c : cases)
    {
        // Each row starts from an unloaded window, so names required by the row before cannot
        // carry over. No full parse follows, and no targets are created.
        m_window->DestroySystemObject();
        const std::string path = m_folder.Write("skin.xml", std::string("<SKIN>") + c.elements + "</SKIN>");
        const Orvak::SkinEngine::ISkinModelExposure* exposure = m_window->PreParse(path.c_str());
        ASSERT_NE(exposure, nullptr) << c.elements;
        for (const char* name : c.declared)
            EXPECT_TRUE(exposure->IsRequired(name)) << name;
        // Guards against collecting too much: a pre-parse that took every attribute ending in _id
        // would pass the loop above and fail here.
        for (const char* name : c.left)
            EXPECT_FALSE(exposure->IsRequired(name)) << name;
    }
}
