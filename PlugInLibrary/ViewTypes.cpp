/*
 * Maps the words of the description language to their meanings and makes views from dialog items.
 * RegisterViewTypes fills one shared table, which FindViewWord searches. CreateViewFromItem parses
 * an item's description, calls the creator carried by its view type token and configures the
 * result. Words must be registered before they can be found, and clearing the table ends the life
 * of the entries FindViewWord pointed to.
 */
#include "PlugInLibrary/ViewTypes.h"

#include "PlugInLibrary/CControlView.h"
#include "PlugInLibrary/CCustomView.h"
#include "PlugInLibrary/CDialControlEditor.h"
#include "PlugInLibrary/CItemListView.h"
#include "PlugInLibrary/CMacControlView.h"
#include "PlugInLibrary/CPictureView.h"
#include "PlugInLibrary/CRadioGroupControlEditor.h"
#include "PlugInLibrary/CScrollControlView.h"
#include "PlugInLibrary/CSliderControlEditor.h"
#include "PlugInLibrary/CStaticTextView.h"
#include "PlugInLibrary/CTextControlEditor.h"
#include "PlugInLibrary/CTextPopupControlEditor.h"
#include "PlugInLibrary/CViewPopupControlEditor.h"
#include "PlugInLibrary/CDAEError.h"
#include "PlugInLibrary/CViewDescriptionParser.h"
#include "PlugInLibrary/DialogItem.h"

#include <map>
#include <memory>
#include <string>

namespace
{
// Ordered by the words' bytes.
std::map<std::string, SViewWord>& ViewTypeTable()
{
    // Built on first use, so registration does not depend on the order in which static objects are
    // constructed.
    static std::map<std::string, SViewWord> table;
    return table;
}

// Each instance is a plain function that fits ViewCreator, which lets a table hold the creators of
// unrelated constructors.
template <class View>
CPlugInView* CreateView()
{
    return new View;
}

struct SViewTypeEntry
{
    const char* word;
    ViewCreator creator;
};

// The view types; a description naming any other type does not parse.
const SViewTypeEntry kViewTypes[] = {
    {"Background", &CreateView<CCustomView>},
    {"ItemList", &CreateView<CItemListView>},
    {"ProcessControl", &CreateView<CProcessControlView>},
    {"ScrollControl", &CreateView<CScrollControlView>},
    {"Slider", &CreateView<CSliderControlEditor>},
    {"Dial", &CreateView<CDialControlEditor>},
    {"RadioGroup", &CreateView<CRadioGroupControlEditor>},
    {"TextEditor", &CreateView<CTextControlEditor>},
    {"TextPopup", &CreateView<CTextPopupControlEditor>},
    {"Button", &CreateView<CButtonView>},
    {"CheckBox", &CreateView<CCheckBoxView>},
    {"RadioButton", &CreateView<CRadioButtonView>},
    {"StaticText", &CreateView<CStaticTextView>},
    {"Picture", &CreateView<CPictureView>},
    {"ViewPopup", &CreateView<CViewPopupControlEditor>},
};

// A word's position is its number and has to agree with EViewAttribute: "plate" is at 8, as is
// kViewAttributePlate. Inserting a word in the middle would shift the ones after it.
const char* const kAttributeWords[] = {
    "left", "right", "top", "bottom", "center", "default", "reverse", "cyclical", "plate", "normal",
    "clicked", "disabled", "inversePlate", "editable", "horizontal", "vertical", "round", "square",
    "frame", "green", "darkGreen", "red", "darkRed", "blue", "darkBlue", "amber", "darkAmber", "ASCII",
};

// The positions have to agree with EViewFunction in the same way.
const char* const kFunctionWords[] = {"getList", "getString", "shortVersion", "longVersion"};
} // namespace

void RegisterViewWord(const char* word, int16_t kind, UViewTokenValue value)
{
    // The three kinds share one key space, so a word used for two kinds would keep just the later
    // one.
    ViewTypeTable()[word] = SViewWord{kind, value};
}

bool RegisterViewTypes()
{
    for (const SViewTypeEntry& type : kViewTypes)
    {
        UViewTokenValue value;
        value.creator = type.creator;
        RegisterViewWord(type.word, kViewTokenViewType, value);
    }
    int32_t number = 0;
    for (const char* word : kAttributeWords)
    {
        UViewTokenValue value;
        value.number = number++;
        RegisterViewWord(word, kViewTokenAttribute, value);
    }
    number = 0;
    for (const char* word : kFunctionWords)
    {
        UViewTokenValue value;
        value.number = number++;
        RegisterViewWord(word, kViewTokenFunction, value);
    }
    return true;
}

void UnregisterViewTypes()
{
    ViewTypeTable().clear();
}

const SViewWord* FindViewWord(const unsigned char* word, size_t length)
{
    const auto& table = ViewTypeTable();
    // The key is built from pointer and length, so the word needs no terminating zero.
    const auto found = table.find(std::string(reinterpret_cast<const char*>(word), length));
    return found != table.end() ? &found->second : nullptr;
}

CPlugInView* CreateViewFromItem(const SDialogItem* item, bool* made)
{
    *made = false;
    // The description contains its whole arena of 4096 bytes, so it goes on the heap rather than
    // the stack.
    auto description = std::make_unique<SViewDescription>();
    description->item = item;
    if (!CViewDescriptionParser::Parse(*description))
        return nullptr;
    // The first token is the mark, so the view type is the second.
    ViewCreator creator = description->tokens->next->value.creator;
    std::unique_ptr<CPlugInView> view(creator != nullptr ? creator() : nullptr);
    RequireNonNull(view.get());
    auto* described = dynamic_cast<CCustomView*>(view.get());
    try
    {
        // Configure is called through CCustomView, so a view of another class is treated as a
        // failed configuration.
        RequireNonNull(described);
        view->SetEnabled((item->type & kDialogItemDisabled) == 0);
        view->SetRect(&item->rect);
        view->SetDialogItem(item);
        described->Configure(*description);
    }
    catch (...)
    {
        // The unique_ptr still owns the view and deletes it, however far its configuration got.
        return nullptr;
    }
    *made = true;
    return view.release();
}
