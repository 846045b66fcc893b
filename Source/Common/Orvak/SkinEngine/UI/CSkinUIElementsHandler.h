#pragma once

#include "Orvak/Core/C2DSize.h"
#include "Orvak/Graphics/CSharedFont.h"
#include "Orvak/SkinEngine/Model/CSkinModelFactory.h"
#include "Orvak/SkinEngine/Model/ISkinUIElementsHandler.h"
#include "Orvak/SkinEngine/Model/ModelInterfaces.h"
#include "Orvak/SkinEngine/Parser/CSkinParser.h"
#include "Orvak/SkinEngine/UI/ISkinWidgetOpenList.h"

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <list>
#include <memory>
#include <utility>
#include <vector>

namespace Orvak::Core
{
class ICommand;
template <class T>
class TIConnect;
} // namespace Orvak::Core

namespace Orvak::DataModel::Controls
{
class CParamViewerConfig;
}

namespace Orvak::DataModel::Objects
{
class IConstAction;
}

namespace Orvak::GUI
{
class CLightWidget;
class CLightWidgetAdapter;
class CLightWidgetLayoutCell;
class CResourcesManager;
class CWidget;
class CWidgetLayoutCell;
class IChildCreate;
class ICursor;
class ILightWidget;
class IWidget;
} // namespace Orvak::GUI

namespace Orvak::GUI::Widgets
{
class CTextEditBoxBase;
class CTooltipBase;
} // namespace Orvak::GUI::Widgets

namespace Orvak::GUI::OpenGL
{
class I3DObject;
}

namespace Orvak::DataModel::Controls
{
class CParamControl;
class ICurveViewer;
class IParamViewer;
class IParamViewerConfig;
class ISurfaceViewer;
} // namespace Orvak::DataModel::Controls

namespace Orvak::DataModel::GUIWidgets
{
class CFilmStripParamGraphics;
class CMultiBitmapLinearDrawer;
class CPushableWidgetState;
} // namespace Orvak::DataModel::GUIWidgets

namespace Orvak::Graphics
{
class CFont;
class CImageCatalog;
class CImageGraphics;
class IFontDescription;
class ISharedBitmap;
class ISharedImage;
class CTextDrawer;
} // namespace Orvak::Graphics

namespace Orvak::DataModel::GUIWidgets
{
class CPushableImageWidgetGraphics;
}

namespace Orvak::Layout
{
class CGroupLayoutCell;
class CTableLayoutCell;
enum ELayoutType : int;
class ILayoutOptions;
class IGroupLayoutCell;
class ILayoutCell;
class ITableLayoutRow;
} // namespace Orvak::Layout

namespace Orvak::SkinEngine
{
class CGUISkinData;
class CSkinUICollectionItemFactory;
// What refers to a collection's items from elsewhere in the skin: null once the collection's factory is gone.
using CSkinUICollectionItemFactoryHandle = std::shared_ptr<const CSkinUICollectionItemFactory* const>;

// How a colour surface of a 3D view is drawn.
enum E3DDrawStyle : int
{
    e3DPoints = 0,
    e3DWireframe = 1,
    e3DSolid = 2,
};

// The object whose operations the skin parser calls for the elements of a skin's UI. It keeps where the
// next element goes (the open cells, tables, 3D objects and widgets), and the queue of widget openings,
// run in document order once the skin and its model are complete. The elements' own open operations
// come with their element families; this core holds what they share, the close operations, and the
// hand-over of COLLECTION and FOREACH to the skin's collections.
//
// Runs on the parsing thread; the log, parser, skin data, resources manager and parent skin data are not
// owned and outlive it.
class CSkinUIElementsHandler : public ISkinWidgetOpenList, public ISkinUIElementsHandler
{
public:
    using Attributes = Containers::IConstNamedAttributes;

    // Where the next widget placed in a parent stands among the parent's children, so that the skin's
    // widgets stack in document order however late they are built: the items a collection builds once
    // the skin is parsed, or while it is shown, take the place of their element. Light widgets stack
    // among the children of their light parent; native views among the subviews of their parent view.
    template <class Widget>
    struct TWidgetPlace
    {
        enum EKind
        {
            // On top of the children the parent has then: a state that says nothing of its place.
            kOnTop,
            // Right above `widget`, or at the bottom when it is null.
            kAbove,
            // Right above what the items of a collection placed there last, or where they start when
            // they placed nothing. The handle answers null once the collection's factory is gone.
            kAfterItems,
        };
        EKind kind = kOnTop;
        Widget* widget = nullptr;
        CSkinUICollectionItemFactoryHandle items;
    };
    // A light widget is only compared, never followed: it may be gone when the place is used.
    using SLightPlace = TWidgetPlace<const GUI::ILightWidget>;
    // A native widget is the view the next one goes above: one that stands before it in the document,
    // alive as long as the one placed after it (items go newest first, and with their collection).
    using SNativePlace = TWidgetPlace<GUI::IWidget>;

    // Where the next cell placed in a group or table goes among its cells and rows, so that the skin's
    // cells stand in document order however late they are built: the items a collection builds once the
    // skin is parsed, or while it is shown, take the place of their element, and so do the rows they add
    // to a table.
    struct SCellPlace
    {
        enum EKind
        {
            // Where the group's insert position stands: a state that says nothing of its place.
            kAsItStands,
            // Right after `cell` (only compared, never followed), or first when it is null (in a table:
            // before its first row).
            kAfter,
            // At the start of `row` of a table (only compared, never followed).
            kRowStart,
            // Right after what the items of a collection placed there last, or where they start when
            // they placed nothing. The handle answers null once the collection's factory is gone.
            kAfterItems,
        };
        EKind kind = kAsItStands;
        const Layout::ILayoutCell* cell = nullptr;
        const Layout::ITableLayoutRow* row = nullptr;
        CSkinUICollectionItemFactoryHandle items;
    };

    // Where the handler stands when its stacks are empty: the items of a collection start from one.
    class CHandlerState : public ISkinUIHandlerState
    {
    public:
        // The default style: the system font at weight 400 without underline, black. The system font's
        // description is taken at the first use of the base font: a state that styles nothing (an
        // editor that never parses a skin) reaches no platform font.
        CHandlerState();
        CHandlerState(const CHandlerState& other) = default;
        CHandlerState& operator=(const CHandlerState& other);
        ~CHandlerState() override = default;

        [[nodiscard]] std::unique_ptr<ISkinUIHandlerState> Clone() const override;
        [[nodiscard]] Layout::ILayoutCell* GetLayoutCell() const override;

        Layout::IGroupLayoutCell* defaultParentCell = nullptr;
        // Where the next cell placed in defaultParentCell goes.
        SCellPlace cellPlace;
        Layout::CTableLayoutCell* defaultTable = nullptr;
        // Where the next row or cell placed in defaultTable goes, when it is not defaultParentCell.
        SCellPlace tablePlace;
        // The place kept for the cell, null for a cell that is neither of the two.
        [[nodiscard]] const SCellPlace* PlaceOf(const Layout::IGroupLayoutCell* cell) const;
        GUI::IWidget* defaultNativeParent = nullptr;
        GUI::ILightWidget* defaultLightParent = nullptr;
        // defaultLightParent when it stacks its children, else null.
        GUI::CLightWidget* stackingLightParent = nullptr;
        // Where the next native widget goes among the subviews of the view it is made in (that of
        // defaultNativeParent, or the native root of defaultLightParent).
        SNativePlace nativePlace;
        GUI::ILightWidget* lastPlacedLightWidget = nullptr;
        // Where the next light widget placed in defaultLightParent goes.
        SLightPlace lightPlace;
        GUI::OpenGL::I3DObject* default3DParent = nullptr;
        // The style when the style stacks are empty; colours are 0x00BBGGRR.
        Graphics::CSharedFont& BaseFont();
        [[nodiscard]] const Graphics::CSharedFont& BaseFont() const;
        uint32_t baseTextColor = 0;
        // Light widgets inside light widgets become their light children; off, each gets a native view.
        bool lightMode = true;

    private:
        void TakeSystemFont() const;

        mutable Graphics::CSharedFont m_baseFont;
        mutable bool m_systemFontTaken = false;
    };

    // An entry of the open-widget stack: the widgets that receive the next native and light children.
    struct SOpenWidget
    {
        GUI::IWidget* nativeWidget;
        GUI::ILightWidget* lightWidget;
        // Where the next light child of lightWidget goes.
        SLightPlace lightPlace;
        // lightWidget when it stacks its children (it can put one above another), else null.
        GUI::CLightWidget* stackingLightWidget;
        // Where the next native widget made in nativeWidget goes, the native widgets of the light
        // widgets inside it included.
        SNativePlace nativePlace;
    };

    // Registers the full set of elements on the parser. With a parent skin data the handler builds an
    // item of a collection, whose model objects go to the parent's model too.
    CSkinUIElementsHandler(CoreUtilities::CMemMessageLog* log, CSkinParser* parser, CGUISkinData& skinData,
                           GUI::CResourcesManager* resourcesManager, CGUISkinData* parentSkinData);
    CSkinUIElementsHandler(const CSkinUIElementsHandler&) = delete;
    CSkinUIElementsHandler& operator=(const CSkinUIElementsHandler&) = delete;
    ~CSkinUIElementsHandler() override;

    void Add(GUI::IChildCreate* key, Core::ICommand* command) override;
    void Remove(GUI::IChildCreate* key) override;
    ISkinWidgetOpenList* PlaceForItems(const std::shared_ptr<CSkinUICollectionItemFactory*>& factory) override;

    // The model language's elements, then the skin UI's, then those of the skin data's extension.
    void RegisterElements();
    // The declarations of the pre-parse: the model language's, then one operation for every element that
    // binds to model objects, which adds the identifiers it names to the model's exposure set.
    void RegisterPreParseElements();
    // Registers the open operation of an element of the skin language (owned by the parser), with the
    // element's close operation when it has one.
    void RegisterElementOpen(const char* element, CSkinParser::CStartHandler* open);

    // Pre-parse operations; each answers true, and an absent attribute declares nothing.
    bool DeclareStringId(const Attributes& attributes);
    bool DeclareParamId(const Attributes& attributes);
    bool DeclareXYZParamIds(const Attributes& attributes);
    bool DeclareZoomPadParamIds(const Attributes& attributes);
    bool DeclareParamInfoId(const Attributes& attributes);
    bool DeclareXYZParamInfoIds(const Attributes& attributes);
    bool DeclareCurveId(const Attributes& attributes);
    bool DeclareSurfaceId(const Attributes& attributes);
    bool DeclareActionId(const Attributes& attributes);
    bool DeclareXYCurveIds(const Attributes& attributes);
    bool DeclareView3DTransform(const Attributes& attributes);

    // Bindings by identifier: each records the connection of the target to the model object its attribute
    // (the prefix, null for none, followed by the base name) names, made when the skin's model is linked,
    // and the move back to the model's placeholder of that kind when the skin data is reset. Without the
    // attribute nothing is recorded and the target stays as it is.
    void ConnectParamById(Core::TIConnect<CParamObject>& target, const Attributes& attributes,
                          const char* prefix = nullptr);
    void ConnectConstParamById(Core::TIConnect<CConstParamObject>& target, const Attributes& attributes);
    void ConnectParamInfoById(DataModel::Controls::CParamViewerConfig& target, const Attributes& attributes,
                              const char* prefix = nullptr);
    void ConnectConstCurveById(Core::TIConnect<CConstCurveObject>& target, const Attributes& attributes,
                               const char* prefix = nullptr);
    void ConnectStringById(Core::TIConnect<CStringObject>& target, const Attributes& attributes,
                           const char* prefix = nullptr);
    void ConnectConstStringById(Core::TIConnect<CConstStringObject>& target, const Attributes& attributes,
                                const char* prefix = nullptr);
    void ConnectConstSurfaceById(Core::TIConnect<CConstSurfaceObject>& target, const Attributes& attributes);
    // "action", else "action_id".
    void ConnectActionById(Core::TIConnect<DataModel::Objects::IConstAction>& target, const Attributes& attributes);

    // Layout elements: each pushes its style state and a group or table cell, placed in the current parent,
    // which becomes the parent of its content; TABLE_ROW only starts a row of the innermost open table.
    bool OnGroupOpen(const Attributes& attributes, Layout::ELayoutType layoutType);
    bool OnRowOpen(const Attributes& attributes);
    bool OnColumnOpen(const Attributes& attributes);
    bool OnLayerStackOpen(const Attributes& attributes);
    // Vertical unless "layout_type" is "row" or "layer_stack".
    bool OnCellOpen(const Attributes& attributes);
    bool OnTableOpen(const Attributes& attributes);
    bool OnTableRowOpen(const Attributes& attributes);

    // A MODEL section inside the skin: its objects join the skin's model, which its SKIN element starts and
    // ends, so that its links and lists may name properties of elements written after it. The open only
    // applies the section's refresh times; the close does nothing.
    bool OnModelOpen(const Attributes& attributes);
    bool OnModelClose() { return true; }

    // Close operations.
    bool OnWidgetClose();
    bool OnRowClose() { return PopElementState(); }
    bool OnColumnClose() { return PopElementState(); }
    bool OnCellClose() { return PopElementState(); }
    bool OnLayerStackClose() { return PopElementState(); }
    bool OnTableClose();
    bool OnTableRowClose();
    bool On3DObjectClose() { return Pop3DObject(); }
    // A viewer refused inside another closes its style only.
    bool OnView3DClose();
    bool OnTooltipClose() { return true; }
    bool OnParamTooltipClose() { return true; }
    bool OnCollectionOpen(const Attributes& attributes);
    bool OnCollectionClose();
    bool OnForEachOpen(const Attributes& attributes);
    bool OnForEachClose();

    // Shared with the element operations; popping an empty stack does nothing.
    bool PopElementState();
    // The next native widget is placed above the one whose element closes.
    bool PopOpenWidget();
    bool Pop3DObject();
    void PushOpenWidget(GUI::IWidget* nativeWidget, GUI::ILightWidget* lightWidget);
    // The same for a light widget placed in a light parent, which holds no native widget.
    void PushOpenLightWidget(GUI::CLightWidget& widget);
    // A new cell becomes the current parent; the cells placed in it go first, then after one another.
    void PushOpenCell(Layout::IGroupLayoutCell* cell)
    {
        m_openCells.push_back({cell, SCellPlace{SCellPlace::kAfter, nullptr, nullptr, nullptr}});
    }
    void PushTable(Layout::CTableLayoutCell* table) { m_tables.push_back(table); }
    void Push3DObject(GUI::OpenGL::I3DObject* object) { m_3DObjects.push_back(object); }
    // The font (owned from now on; null for none) and colour of the element that opens.
    void PushStyle(Graphics::CSharedFont* font, uint32_t textColor);
    // Style: every element that has a style pushes one font and one colour, from the current ones and its
    // own font attributes and "text_color"; its close pops them.
    void PushStyleState(const Attributes& attributes);
    static void ReadFontAttributes(Graphics::IFontDescription& description, const Attributes& attributes);
    bool OnLoadFontOpen(const Attributes& attributes);
    [[nodiscard]] Graphics::CSharedFont& GetCurrentFont();
    [[nodiscard]] const Graphics::CSharedFont& CurrentFont() const;
    [[nodiscard]] uint32_t GetCurrentTextColor() const;

    // Layout: the settings of a group cell and its exposed properties; answer false when the model
    // refused a property the skin asked for.
    bool ApplyGroupCellAttributes(Layout::IGroupLayoutCell& cell, const Attributes& attributes);
    bool ExposeGroupLayoutProperties(Layout::CGroupLayoutCell& cell, const Attributes& attributes);
    // The placement options of an item in its parent; null options do nothing.
    bool ApplyLayoutOptions(Layout::ILayoutOptions* options, const Attributes& attributes);
    // Adds the cell to the current parent with the element's options and makes it the current parent.
    // A cell that no parent takes is kept by the skin data until the skin unloads.
    bool PlaceLayoutCell(Layout::IGroupLayoutCell* cell, const Attributes& attributes);
    // Wraps a widget in a layout cell of its own, placed as PlaceLayoutCell does; null when a property
    // or the placing failed (the cell is placed and pushed even then).
    GUI::CWidgetLayoutCell* CreateWidgetLayoutCell(GUI::IWidget* widget, const Attributes& attributes,
                                                   const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                   bool applyFixedSize);
    GUI::CLightWidgetLayoutCell* CreateWidgetLayoutCell(GUI::ILightWidget* widget, const Attributes& attributes,
                                                        const Core::C2DSize& size, bool autoWidth, bool autoHeight,
                                                        bool applyFixedSize);
    // Places a native widget, queues its opening, hands it to the skin data and makes it the open widget.
    bool PlaceSystemWidget(GUI::CWidget& widget, const Attributes& attributes, const Core::C2DSize& size,
                           bool autoWidth, bool autoHeight, bool applyFixedSize);
    // The same for the native view of a light widget (already in the skin data), whose light widget
    // receives the light children.
    bool PlaceAdapterWidget(GUI::CLightWidgetAdapter& adapter, const Attributes& attributes,
                            const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool applyFixedSize);

    // Parameter mappings: the mapping attributes read under a prefix ("x_", "y_"... or null for none), and
    // the properties they expose under the element's id. Each answers false only when the model refused a
    // property the skin asked for; everything is still applied then.
    bool ReadParamViewerConfig(DataModel::Controls::IParamViewerConfig& config, const Attributes& attributes,
                               const char* prefix);
    bool ReadXYZParamViewerConfigs(DataModel::Controls::ISurfaceViewer& viewer, const Attributes& attributes,
                                   const char* prefix);
    // Both axes, then the unprefixed "orientation".
    bool ReadCurveViewerConfig(DataModel::Controls::ICurveViewer& viewer, const Attributes& attributes,
                               const char* prefix);
    // A meter's mapping and its read-only position.
    bool ReadParamViewerAttributes(DataModel::Controls::IParamViewer& viewer, const Attributes& attributes);
    // A control's mapping, fine ratio and writable position; the skin data follows its captures.
    bool ReadParamControlAttributes(DataModel::Controls::CParamControl& control, const Attributes& attributes,
                                    const char* prefix);
    bool ExposeParamControlValue(DataModel::Controls::CParamControl& control, const Attributes& attributes,
                                 const char* prefix);
    // The pressed flag of a pushable widget, which the model may read but not write.
    bool ExposePushedState(DataModel::GUIWidgets::CPushableWidgetState& state, const Attributes& attributes);

    // The parameter controls, meters and buttons; each answers false only when a property the skin asked
    // for was refused or the placing failed.
    bool OnImageParamKnobOpen(const Attributes& attributes);
    bool OnImageParamSliderOpen(const Attributes& attributes);
    bool OnImageParamMeterOpen(const Attributes& attributes);
    bool OnImageParamLinearMeterOpen(const Attributes& attributes);
    bool OnImageParamButtonOpen(const Attributes& attributes);
    bool OnInvisibleParamButtonOpen(const Attributes& attributes);
    bool OnImageParamToggleSwitchOpen(const Attributes& attributes);
    bool OnInvisibleParamToggleSwitchOpen(const Attributes& attributes);
    bool OnImageParamMenuButtonOpen(const Attributes& attributes);
    bool OnInvisibleParamMenuButtonOpen(const Attributes& attributes);
    bool OnImageActionButtonOpen(const Attributes& attributes);
    bool OnInvisibleActionButtonOpen(const Attributes& attributes);

    // The colour map of a surface, colour scales, rulers and grids, and the pads; each answers false only
    // when a property the skin asked for was refused or the placing failed.
    bool OnSurfaceColormap2DPlotOpen(const Attributes& attributes);
    bool OnColorScaleOpen(const Attributes& attributes);
    bool OnRulerOpen(const Attributes& attributes);
    bool OnGridOpen(const Attributes& attributes);
    bool OnXYParamPadOpen(const Attributes& attributes);
    bool OnXYZoomSelectPadOpen(const Attributes& attributes);
    bool OnXYZImageParamJoystickOpen(const Attributes& attributes);
    bool OnXYZParamScratchPadOpen(const Attributes& attributes);

    // Native edit boxes: the style's font and text colour, the box's colours and options, the common
    // widget attributes and a fixed size (100 x 20 unless given).
    bool ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const Attributes& attributes);
    bool OnTextEditBoxOpen(const Attributes& attributes);
    bool OnParamTextEditBoxOpen(const Attributes& attributes);
    // Tooltips of the enclosing widget: colours, timing and a font from the shared tooltip font, none
    // of them from the style state.
    void ReadTooltipAttributes(GUI::Widgets::CTooltipBase& tooltip, const Attributes& attributes);
    bool OnTooltipOpen(const Attributes& attributes);
    bool OnParamTooltipOpen(const Attributes& attributes);

    // The largest magnitude of a skin's whole numbers of pixels and of milliseconds: far beyond any
    // skin's, and short of what sums of sizes and positions overflow at. (Counts are kept within limits
    // of their own by what they count; pixel ranges, which no size is computed from, take any int.)
    static constexpr int kMaxSkinInteger = 1000000;
    // An integer attribute of pixels or milliseconds, as CNamedAttributes::GetIntValue reads it: the
    // default when it is absent or does not start with a number. A number beyond kMaxSkinInteger either
    // way is refused with an error naming the element, the attribute and its text, and the default stands
    // in for it.
    int ReadInteger(const Attributes& attributes, const char* name, int defaultValue);
    // The error of an attribute whose number the element cannot take: the element, the attribute and
    // its text, then `range`, what the attribute takes. The element's skin fails with it.
    void LogOutOfRange(const Attributes& attributes, const char* name, const char* range);

    // The skin's bound of font files (the skin data's budget's, shared with its items).
    void SetFontFilesLimit(int limit);

    // Common widget attributes: cursor, visibility, auto focus, enabling, opacity and drawing buffer, and
    // the widget's ".enabled", ".mouse_over", ".focus" and ".opacity" when the skin asks for them. False
    // only when the model refused one of the last three.
    bool ReadLightWidgetAttributes(GUI::ILightWidget& widget, const Attributes& attributes);
    bool ReadWidgetAttributes(GUI::IWidget& widget, const Attributes& attributes);
    // Opens the widget of a light-widget element (owned from now on): a light child of the open light
    // widget in light mode, else in a native view of its own; its common attributes are read, it is
    // placed with the size (negative parts taken as 0) and flags, and becomes the open widget.
    bool OpenLightWidget(GUI::CLightWidget* widget, const Attributes& attributes, bool defaultMouseSensitive,
                         const Core::C2DSize& size, bool autoWidth, bool autoHeight, bool applyFixedSize);
    // The cursor that "cursor" names (owned by the caller); null when absent, or with a warning when it
    // names no usable cursor.
    [[nodiscard]] GUI::ICursor* ReadCursorAttribute(const Attributes& attributes);

    // Images: the image that the name parts name (see the parser's FindFilePathAttribute), its
    // transparency from a "_mask" variant, and its hit mask from a "_mouse_mask" variant or from its
    // own alpha. Answers whether it has transparency; both outputs empty when there is no image.
    bool LoadImageFromParts(const Attributes& attributes, std::initializer_list<const char*> parts,
                            std::unique_ptr<Graphics::ISharedImage>& image,
                            std::unique_ptr<Graphics::ISharedBitmap>& hitBitmap);
    // A warning naming the element and the picture left out for the skin's picture budget.
    void ReportPictureLeftOut(const char* path);
    // A warning naming the element whose own text is laid out only in part (see CDrawSurface::CutsText).
    void ReportTextCut();
    // A warning naming the element whose own text has lines that no editor could show, left out (see
    // CDrawSurface::LeavesLinesOut).
    void ReportTextLinesLeftOut();
    bool LoadNamedImage(const Attributes& attributes, const char* name, std::unique_ptr<Graphics::ISharedImage>& image,
                        std::unique_ptr<Graphics::ISharedBitmap>& hitBitmap);
    // The named image into the drawer, tiled with "repeat", stretched with "stretch" (which wins), the
    // drawer sized to it; false without an image.
    bool LoadImageGraphics(Graphics::CImageGraphics& graphics, const Attributes& attributes, const char* name);
    // Puts the image of the name parts into a slot of the target drawer (SkinUIStateImages.h); false,
    // and the slot left as it was, without an image.
    template <class Target>
    bool LoadStateImage(Target& target, const Attributes& attributes, std::initializer_list<const char*> parts,
                        int slot);
    // "image" and its four state variants, then the drawer takes the size of its largest image.
    bool LoadStateImages(DataModel::GUIWidgets::CPushableImageWidgetGraphics& graphics, const Attributes& attributes);
    bool OnImageOpen(const Attributes& attributes);
    bool OnImageGroupBoxOpen(const Attributes& attributes);

    // Texts: the drawer takes the current font and text colour, a transparent background and the format
    // of "multiline", "word_break", "text_h_align" and "text_v_align"; always true.
    bool ApplyTextAttributes(Graphics::CTextDrawer& drawer, const Attributes& attributes);
    bool OnTextOpen(const Attributes& attributes);
    bool OnTextFieldOpen(const Attributes& attributes);
    bool OnParamTextOpen(const Attributes& attributes);
    bool OnParamTextControlOpen(const Attributes& attributes);

    // Curve graphs, their grids and scales; each answers false only when a property the skin asked for
    // was refused or the placing failed.
    bool OnCurveGraphOpen(const Attributes& attributes);
    bool OnXYCurvesGraphOpen(const Attributes& attributes);
    bool OnCurveGridOpen(const Attributes& attributes);
    bool OnCurveXScaleOpen(const Attributes& attributes);
    bool OnCurveYScaleOpen(const Attributes& attributes);

    // The 3D view and the objects of its scene, each hung into the innermost open one; false when the
    // element is outside a view (or a view inside another), or a property the skin asked for was refused.
    bool OnView3DOpen(const Attributes& attributes);
    bool OnColorSurface3DOpen(const Attributes& attributes);
    bool OnXYCurves3DOpen(const Attributes& attributes);
    bool OnGrid3DOpen(const Attributes& attributes);
    bool Read3DObjectAttributes(GUI::OpenGL::I3DObject& object, const Attributes& attributes);
    // "points" and "wireframe" after the prefix (null for none) and "draw_style"; anything else solid.
    static E3DDrawStyle ReadDrawStyleAttribute(const Attributes& attributes, const char* prefix = nullptr);

    // The opening of a native widget in the innermost open widget (light before native), above the widget
    // placed last; without any parent widget nothing is queued and the widget is never opened.
    void QueueOpenWidget(GUI::CWidget& widget);
    // The opening of a child window (a tooltip) in the innermost open widget.
    void QueueOpenWindow(GUI::IChildCreate& child);
    // Links the model, sets the layout flag of the state's cell and opens every queued widget in order.
    bool BuildWidgets() override;
    // Back to the starting state: nothing queued, every stack empty.
    void Reset();

    void SetOpenListTarget(ISkinWidgetOpenList* target) override;
    void SetLayoutActiveAtBuild(bool active) override { m_layoutActiveAtBuild = active; }
    void SetState(const ISkinUIHandlerState& state) override;
    bool StartItemModel(const Attributes& attributes) override;
    [[nodiscard]] std::unique_ptr<ISkinUIHandlerState> GetCurrentState() const override;
    void ShareModelBudget(const std::shared_ptr<CModelBudget>& budget) override;
    [[nodiscard]] int GetModelObjectsMade() const override { return m_modelFactory.GetObjectsMade(); }
    [[nodiscard]] std::string GetSkinBoundPassed() const override { return m_skinBoundPassed; }
    // The base state with the stacks' tops: where, and in which style, a collection's items are built.
    [[nodiscard]] CHandlerState MakeCollectionState() const;

    [[nodiscard]] CSkinParser& GetParser() { return *m_parser; }
    [[nodiscard]] CGUISkinData& GetSkinData() { return m_skinData; }
    [[nodiscard]] CSkinModelFactory& GetModelFactory() { return m_modelFactory; }
    [[nodiscard]] CoreUtilities::CMemMessageLog* GetMessageLog() const { return m_log; }
    [[nodiscard]] GUI::CResourcesManager* GetResourcesManager() const { return m_resourcesManager; }
    [[nodiscard]] const CHandlerState& GetBaseState() const { return m_baseState; }
    void SetLastPlacedLightWidget(GUI::ILightWidget* lightWidget) { m_lastLightWidget = lightWidget; }
    // The widget a native widget made at the place goes right above, null for the bottom of its parent's
    // subviews; false when the place says nothing (a collection gone): the widget stays where it is made.
    [[nodiscard]] static bool ResolveNativePlace(const SNativePlace& place, GUI::IWidget*& above);
    struct SStackDepths
    {
        size_t openCells, tables, objects3D, openWidgets, fonts, textColors;
    };
    [[nodiscard]] SStackDepths GetStackDepths() const;
    // The innermost open widget; both null when none is open.
    [[nodiscard]] SOpenWidget GetTopOpenWidget() const
    {
        return m_openWidgets.empty() ? SOpenWidget{nullptr, nullptr, {}, nullptr, {}} : m_openWidgets.back();
    }
    [[nodiscard]] size_t GetQueuedOpensCount() const;

private:
    // The open operations of the controls, meters and buttons above.
    void RegisterParamControlElements();
    // The open operations of the edit boxes, tooltips, plots and pads above.
    void RegisterPlotAndPadElements();
    void RegisterTextElements();
    void RegisterCurveGraphElements();
    // A film strip's "images_count", kept within what a strip can show.
    static void ReadImagesCount(DataModel::GUIWidgets::CFilmStripParamGraphics& graphics, const Attributes& attributes);
    // The first states (normal, disabled, hover, focus, pushed) of a film strip's "image" attributes.
    void LoadFilmStripImages(DataModel::GUIWidgets::CFilmStripParamGraphics& graphics, const Attributes& attributes,
                             int states);
    // The first states (normal, disabled, hover, focus) of a bar's "image" and "image_selected", and of
    // its thumb's "thumb_image".
    void LoadBarImages(DataModel::GUIWidgets::CMultiBitmapLinearDrawer& bar, Graphics::CImageCatalog& thumb,
                       const Attributes& attributes, int states);
    // Where the items of one collection join the queue: at the collection's place in the document.
    class CInsertionPoint;
    struct SQueued
    {
        GUI::IChildCreate* key;
        std::unique_ptr<Core::ICommand> command; // null for a collection's place
        CInsertionPoint* point = nullptr;        // the place's own
    };
    using CQueue = std::list<SQueued>;

    void RegisterLayoutElements();
    template <class Member>
    void RegisterStart(const char* element, Member member);
    template <class Member>
    void RegisterEnd(const char* element, Member member);
    bool HandOver(bool forEach);
    void RegisterImageElements();
    void Register3DElements();
    // The top of the 3D object stack, else the base state's.
    [[nodiscard]] GUI::OpenGL::I3DObject* Current3DParent() const;
    // Adds a new object to the current 3D parent and makes it the current one; false, with an error,
    // when there is no parent (the object is deleted then).
    bool Open3DObject(GUI::OpenGL::I3DObject* object);
    void Insert(CQueue::iterator before, GUI::IChildCreate* key, Core::ICommand* command);
    // A new place for the items of the collection, right before `before` in the queue.
    ISkinWidgetOpenList* NewPlace(CQueue::iterator before,
                                  const std::shared_ptr<CSkinUICollectionItemFactory*>& factory);
    void DetachItemFactories();
    // The innermost parents, or the base state's.
    [[nodiscard]] GUI::ILightWidget* CurrentLightParent() const;
    // Where the next light widget placed in CurrentLightParent goes.
    [[nodiscard]] SLightPlace& CurrentLightPlace();
    [[nodiscard]] const SLightPlace& CurrentLightPlace() const;
    // The place kept for an open cell, the base state's parent cell or its table; null for any other.
    [[nodiscard]] SCellPlace* PlaceOf(const Layout::IGroupLayoutCell* cell);
    [[nodiscard]] const SCellPlace* PlaceOf(const Layout::IGroupLayoutCell* cell) const;
    // The innermost open cell, or the base state's.
    [[nodiscard]] Layout::IGroupLayoutCell* CurrentParentCell() const;
    [[nodiscard]] Layout::CTableLayoutCell* CurrentTable() const;
    // Sets where the cell inserts the next cell or row, from the place; a place that leads nowhere (its
    // collection gone) leaves it as it stands. `table` is the cell when it is a table, else null.
    static void GoToPlace(Layout::IGroupLayoutCell& cell, Layout::CTableLayoutCell* table, const SCellPlace& place);
    // The cell when it is the innermost open table (the only table cells are placed in), else null.
    [[nodiscard]] Layout::CTableLayoutCell* AsCurrentTable(const Layout::IGroupLayoutCell* cell) const;
    // Adds the widget to the current light parent at its place, which then follows it.
    void PlaceLightChild(GUI::ILightWidget& parent, GUI::ILightWidget& widget);
    [[nodiscard]] GUI::IWidget* CurrentNativeParent() const;
    // Where the next native widget goes: among the subviews of the innermost open native widget, the
    // native root of the light widgets inside it, or the base state's.
    [[nodiscard]] SNativePlace& CurrentNativePlace();
    [[nodiscard]] const SNativePlace& CurrentNativePlace() const;
    template <class Handler>
    static auto& InnermostNativePlace(Handler& handler);
    // Both kinds of widget cell.
    template <class Cell, class Widget>
    Cell* MakeWidgetLayoutCell(Widget* widget, const Attributes& attributes, const Core::C2DSize& size,
                               bool autoWidth, bool autoHeight, bool applyFixedSize);
    // Cells that no parent holds, kept by the skin data; with a warning naming the element, out of every
    // layout and never shown.
    void KeepUnplacedCell(Layout::IGroupLayoutCell* cell, bool warn);
    // Warns that the current element is not shown.
    void WarnNotShown();
    // One widget more for the skin's budget, made and kept by the skin data as any other: the parse stops
    // after the one that passes the skin's bound, with an error naming it (once for the skin: in the
    // report of the skin's load when an item passes it meanwhile). An item built while its skin is
    // shown stops without a word: it is left out, and its collection says why.
    void CountWidget();
    // Where what concerns the skin's own bounds is said: while the skin loads, an item says it in the
    // skin's report (an item's report shows its errors alone); otherwise this parse's log.
    [[nodiscard]] CoreUtilities::CMemMessageLog* SkinReportLog() const;

    CSkinParser* m_parser;
    struct SOpenCell
    {
        Layout::IGroupLayoutCell* cell;
        // Where the next cell or row placed in it goes.
        SCellPlace place;
    };
    std::deque<SOpenCell> m_openCells;
    std::deque<Layout::CTableLayoutCell*> m_tables;
    std::deque<GUI::OpenGL::I3DObject*> m_3DObjects;
    std::deque<SOpenWidget> m_openWidgets;
    std::deque<std::unique_ptr<Graphics::CSharedFont>> m_fonts;
    std::deque<uint32_t> m_textColors;
    GUI::ILightWidget* m_lastLightWidget = nullptr;
    // Where the next light widget placed in the base state's light parent goes.
    SLightPlace m_baseLightPlace;
    // Where the next native widget goes while no native widget is open.
    SNativePlace m_baseNativePlace;
    // Where the next cell placed in the base state's parent cell, and in its table, goes.
    SCellPlace m_baseCellPlace;
    SCellPlace m_baseTablePlace;
    CQueue m_openList;
    // The collections whose items queue their openings here, by handle: a nested one may go first.
    std::vector<std::shared_ptr<CSkinUICollectionItemFactory*>> m_itemFactories;
    std::vector<std::unique_ptr<CInsertionPoint>> m_insertionPoints;
    CoreUtilities::CMemMessageLog* m_log;
    GUI::CResourcesManager* m_resourcesManager;
    CSkinModelFactory m_modelFactory;
    CGUISkinData& m_skinData;
    CGUISkinData* m_parentSkinData;
    ISkinWidgetOpenList* m_openListTarget;
    bool m_layoutActiveAtBuild = true;
    // VIEW_3D elements refused inside an open viewer and not yet closed: they pushed their style only.
    int m_refusedViewers = 0;
    // What of the skin's bounds an item built while its skin is shown passed; empty while none.
    std::string m_skinBoundPassed;
    CHandlerState m_baseState;
    // The font every tooltip starts from, made by the first tooltip element.
    std::unique_ptr<Graphics::CFont> m_tooltipFont;
};
} // namespace Orvak::SkinEngine
