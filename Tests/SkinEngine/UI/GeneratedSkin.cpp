#include "SkinEngine/UI/GeneratedSkin.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace OrvakTest
{
uint64_t CSeededNumbers::Next()
{
    // splitmix64
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int CSeededNumbers::Between(int low, int high)
{
    return low + static_cast<int>(Next() % static_cast<uint64_t>(high - low + 1));
}

namespace
{
// One element of a generated skin: its opening tag's name and attributes and what it holds.
struct SElement
{
    std::string name;
    std::string attributes;
    std::vector<SElement> children;
    // A group that may take more elements: a row, column, layer stack, cell or table row, or a table.
    bool takesCells = false;
    bool isTable = false;

    void Write(std::string& out) const
    {
        out += "<" + name + attributes;
        if (children.empty())
        {
            out += "/>";
            return;
        }
        out += ">";
        for (const SElement& child : children)
            child.Write(out);
        out += "</" + name + ">";
    }

    void Outline(std::string& out) const
    {
        out += name;
        if (children.empty())
            return;
        out += "(";
        for (size_t i = 0; i < children.size(); ++i)
        {
            if (i > 0)
                out += " ";
            children[i].Outline(out);
        }
        out += ")";
    }
};

class CSkinMaker
{
public:
    CSkinMaker(uint64_t seed, const SSkinShape& shape)
        : m_numbers(seed), m_shape(shape),
          m_extended(shape.hosting != EWidgetHosting::kLight || shape.linkedCounts || shape.countsSetByLinks)
    {
    }

    SGeneratedSkin Make()
    {
        if (m_shape.countsSetByLinks)
            return MakeWithCountsSetByLinks();
        SElement root{"SKIN", RootAttributes(), {}, true, false};
        const int count = m_numbers.Between(1, 3);
        for (int i = 0; i < count; ++i)
            root.children.push_back(Node(1, false));
        // The counted collection goes into one of the groups that take cells, wherever it stands.
        std::vector<SGroup> groups;
        Groups(root, groups);
        const SGroup home = AnyOf(groups);
        InsertAt(*home.group, Collection(home.inTable));
        // What may follow it: a FOREACH over its items, a collection of fixed count.
        if (m_numbers.OneIn(3))
        {
            // (The element is made before its place is chosen, as skins of these seeds always were.)
            SElement forEach = ForEach();
            groups.clear();
            Groups(root, groups);
            InsertAt(*AnyOf(groups).group, std::move(forEach));
        }
        if (m_numbers.OneIn(3))
        {
            groups.clear();
            Groups(root, groups);
            const SGroup where = AnyOf(groups);
            InsertAt(*where.group, FixedCollection(where.inTable));
        }
        std::string countLinks;
        if (m_shape.linkedCounts)
        {
            groups.clear();
            Groups(root, groups);
            const SGroup where = AnyOf(groups);
            InsertAt(*where.group, LinkedCollection(where.inTable));
            countLinks = CountLinks();
        }
        SGeneratedSkin skin;
        if (m_shape.linkedCounts)
            skin.linkedCollections = {"c", "c2"};

        std::string model = R"(<PARAM id="n" min="0" max="30" default="@C@" persistent="true"/>)"
                            R"(<PARAM_LINK from="n" to="c.count"/>)";
        if (m_shape.countFollowsAValue)
            model += R"(<PARAM id="v" min="0" max="1" default="@V@"/><PARAM_LINK from="v" to="n" formula="x*)" +
                     std::to_string(kFollowedValueScale) + R"("/>)";
        if (m_innerCounts)
            model += R"(<PARAM id="m" min="0" max="3" default="@M@" persistent="true"/>)";
        model += countLinks + m_pageModel;
        skin.innerCounts = m_innerCounts;
        skin.text = "<SKIN" + root.attributes + ">" + model;
        for (const SElement& child : root.children)
            child.Write(skin.text);
        skin.text += "</SKIN>";
        root.Outline(skin.outline);
        return skin;
    }

private:
    // A skin whose counts links set in one of the ways of ECountLinks, among the same groups and widgets.
    SGeneratedSkin MakeWithCountsSetByLinks()
    {
        SGeneratedSkin skin;
        const int way = m_numbers.Between(0, 2);
        skin.countLinks = static_cast<ECountLinks>(way);
        skin.inPercentOfAnUnfixedSide = m_numbers.OneIn(2);
        if (skin.inPercentOfAnUnfixedSide)
        {
            const bool width = m_numbers.OneIn(2);
            m_unfixedSide = width ? kUnfixedWidth : kUnfixedHeight;
        }
        SElement root{"SKIN", RootAttributes(), {}, true, false};
        const int count = m_numbers.Between(1, 3);
        for (int i = 0; i < count; ++i)
            root.children.push_back(Node(1, false));
        skin.writtenCount = m_numbers.Between(0, 3);
        skin.linkedCollections = {"c"};

        std::vector<SGroup> groups;
        Groups(root, groups);
        SElement* home = nullptr;
        bool inTable = false;
        // A group in percent of a side the skin leaves unfixed goes into the skin itself, mostly, where
        // nothing between fixes that side.
        const bool anywhere = m_numbers.OneIn(3);
        if (skin.inPercentOfAnUnfixedSide && !anywhere)
            home = &root;
        else
        {
            const SGroup& where = AnyOf(groups);
            home = where.group;
            inTable = where.inTable;
        }
        SElement c = Collection(inTable && !skin.inPercentOfAnUnfixedSide);
        // Either the items of "c" hold the links, or those of a FOREACH over it.
        const bool throughForEach = skin.countLinks != ECountLinks::kMirrored && m_numbers.OneIn(3);
        SElement forEach{"FOREACH", R"( collection_id="c" item_name="f")", {}, false, false};
        forEach.children.push_back(Widget());
        SElement& holder = throughForEach ? forEach : c;

        std::string countLinks;
        std::string toBefore;
        std::string toAfter;
        switch (skin.countLinks)
        {
        case ECountLinks::kFromItems:
        {
            static const char* const formulas[] = {"x+1", "1-x", "x"};
            const int targets = m_numbers.Between(1, 3);
            if (targets & 1)
            {
                toBefore = formulas[m_numbers.Between(0, 2)];
                AddLink(holder, "b", toBefore);
            }
            if (targets & 2)
            {
                toAfter = formulas[m_numbers.Between(0, 2)];
                AddLink(holder, "d", toAfter);
            }
            break;
        }
        case ECountLinks::kMirrored:
        {
            static const char* const pairs[][2] = {{"x", "x"}, {"x-1", "x"}, {"20-x", "20-x"}};
            const auto& pair = pairs[m_numbers.Between(0, 2)];
            countLinks = std::string(R"(<PARAM_LINK from="c.count" to="d.count" formula=")") + pair[0] +
                         R"("/><PARAM_LINK from="d.count" to="c.count" formula=")" + pair[1] + "\"/>";
            break;
        }
        case ECountLinks::kItemsSetTheirCount:
        {
            static const char* const formulas[] = {"x+1", "x*2", "x-1", "1-x"};
            const int at = m_numbers.Between(0, static_cast<int>(holder.children.size()));
            holder.children.insert(holder.children.begin() + at,
                                   SElement{"PARAM_LINK",
                                            std::string(R"( from="c.count" to="n" formula=")") +
                                                formulas[m_numbers.Between(0, 3)] + "\"",
                                            {}, false, false});
            break;
        }
        }

        if (skin.inPercentOfAnUnfixedSide)
        {
            const int percent = m_numbers.Between(20, 80);
            const bool width = m_unfixedSide == kUnfixedWidth;
            SElement group{width ? "COLUMN" : "ROW",
                           std::string(width ? " width=\"" : " height=\"") + std::to_string(percent) + "%\"",
                           {std::move(c)},
                           true,
                           false};
            InsertAt(*home, std::move(group));
        }
        else
            InsertAt(*home, std::move(c));
        if (throughForEach || m_numbers.OneIn(3))
        {
            groups.clear();
            Groups(root, groups);
            InsertAt(*AnyOf(groups).group, std::move(forEach));
        }

        // The collections that links of the items set, written before and after the holder of the links.
        const char* holderOpening = throughForEach ? R"(FOREACH collection_id="c")" : R"(COLLECTION id="c")";
        if (!toBefore.empty())
        {
            InsertBeside(root, holderOpening, true, "b");
            skin.linkedCollections.push_back("b");
        }
        if (!toAfter.empty())
        {
            InsertBeside(root, holderOpening, false, "d");
            skin.linkedCollections.push_back("d");
        }
        if (skin.countLinks == ECountLinks::kMirrored)
        {
            groups.clear();
            Groups(root, groups);
            const SGroup where = AnyOf(groups);
            InsertAt(*where.group, CountedByLink("d", where.inTable));
            skin.linkedCollections.push_back("d");
        }

        // The model's links stand before the elements or after them all.
        const std::string links = R"(<PARAM_LINK from="n" to="c.count"/>)" + countLinks;
        const bool linksLast = m_numbers.OneIn(2);
        std::string model = R"(<PARAM id="n" min="0" max="20" default="@C@" persistent="true"/>)";
        if (m_innerCounts)
            model += R"(<PARAM id="m" min="0" max="3" default="@M@" persistent="true"/>)";
        model += m_pageModel;
        if (!linksLast)
            model += links;
        skin.innerCounts = m_innerCounts;
        skin.text = "<SKIN" + root.attributes + ">" + model;
        for (const SElement& child : root.children)
            child.Write(skin.text);
        if (linksLast)
            skin.text += links;
        skin.text += "</SKIN>";
        root.Outline(skin.outline);
        return skin;
    }

    // A link from the count of "c" to that of the collection `to`, among the items' elements.
    void AddLink(SElement& holder, const char* to, const std::string& formula)
    {
        const int at = m_numbers.Between(0, static_cast<int>(holder.children.size()));
        holder.children.insert(holder.children.begin() + at,
                               SElement{"PARAM_LINK",
                                        std::string(R"( from="c.count" to=")") + to + R"(.count" formula=")" +
                                            formula + "\"",
                                        {}, false, false});
    }

    // Where an element may go among the groups that take cells, in the order the skin is written.
    struct SSlot
    {
        SElement* group;
        int at;
        bool inTable;
    };
    // The slots before and after the element that opens with `opening`, name and first attributes.
    static void Slots(SElement& e, const std::string& opening, bool inTable, bool& passed,
                      std::vector<SSlot>& before, std::vector<SSlot>& after)
    {
        if ((e.name + e.attributes).rfind(opening, 0) == 0)
            passed = true;
        if (e.name == "COLLECTION" || e.name == "FOREACH")
            return;
        inTable = inTable || e.isTable;
        for (size_t i = 0; i <= e.children.size(); ++i)
        {
            if (e.takesCells)
                (passed ? after : before).push_back({&e, static_cast<int>(i), inTable});
            if (i < e.children.size())
                Slots(e.children[i], opening, inTable, passed, before, after);
        }
    }

    // The collection `id`, counted by a link, inserted before or after the element that opens with `holder`.
    void InsertBeside(SElement& root, const std::string& holder, bool before, const char* id)
    {
        std::vector<SSlot> slotsBefore;
        std::vector<SSlot> slotsAfter;
        bool passed = false;
        Slots(root, holder, false, passed, slotsBefore, slotsAfter);
        std::vector<SSlot>& slots = before ? slotsBefore : slotsAfter;
        const SSlot slot = slots[static_cast<size_t>(m_numbers.Between(0, static_cast<int>(slots.size()) - 1))];
        SElement counted = CountedByLink(id, slot.inTable);
        slot.group->children.insert(slot.group->children.begin() + slot.at, std::move(counted));
    }

    // A collection whose count a link sets, of one widget or table row an item, written at 0 to 3.
    SElement CountedByLink(const char* id, bool inTable)
    {
        SElement e{"COLLECTION",
                   std::string(" id=\"") + id + "\" count=\"" + std::to_string(m_numbers.Between(0, 3)) +
                       "\" item_name=\"" + id + R"(i" max_count="16")",
                   {}, false, false};
        e.children.push_back(inTable && m_numbers.OneIn(2) ? TableRow(2, true) : Widget());
        return e;
    }

    std::string RootAttributes()
    {
        std::string a = R"( background_color="#FFFFFF")";
        static const char* const kinds[] = {"", "column", "row", "layer_stack"};
        const char* kind = kinds[m_numbers.Between(0, 3)];
        if (*kind != '\0')
            a += std::string(R"( layout_type=")") + kind + "\"";
        if (m_unfixedSide != kUnfixedWidth && m_numbers.OneIn(2))
            a += " width=\"" + std::to_string(m_numbers.Between(60, 280)) + "\"";
        if (m_unfixedSide != kUnfixedHeight && m_numbers.OneIn(2))
            a += " height=\"" + std::to_string(m_numbers.Between(40, 190)) + "\"";
        if (m_numbers.OneIn(3))
            a += " margin=\"" + std::to_string(m_numbers.Between(0, 8)) + "\"";
        if (m_numbers.OneIn(3))
            a += " spacing=\"" + std::to_string(m_numbers.Between(0, 6)) + "\"";
        a += Alignments("internal_h_align", "internal_v_align");
        if (m_shape.hosting == EWidgetHosting::kNative)
            a += R"( light_mode="false")";
        else if (m_shape.hosting == EWidgetHosting::kMixed && m_numbers.OneIn(3))
            a += R"( system_widget="true")";
        return a;
    }

    std::string Alignments(const char* h, const char* v)
    {
        static const char* const hs[] = {"left", "center", "right"};
        static const char* const vs[] = {"top", "center", "bottom"};
        std::string a;
        if (m_numbers.OneIn(3))
            a += std::string(" ") + h + "=\"" + hs[m_numbers.Between(0, 2)] + "\"";
        if (m_numbers.OneIn(3))
            a += std::string(" ") + v + "=\"" + vs[m_numbers.Between(0, 2)] + "\"";
        return a;
    }

    // Where and how large a cell stands in its group: alignments, flex, fixed or percent sizes.
    std::string Placement(bool width, bool height)
    {
        std::string a = Alignments("h_align", "v_align");
        if (m_numbers.OneIn(3))
            a += " flex=\"" + std::to_string(m_numbers.Between(1, 3)) + "\"";
        if (width && m_numbers.OneIn(4))
            a += " width=\"" + Size(8, 90) + "\"";
        if (height && m_numbers.OneIn(4))
            a += " height=\"" + Size(6, 70) + "\"";
        return a;
    }

    std::string Size(int low, int high)
    {
        if (m_numbers.OneIn(3))
            return std::to_string(m_numbers.Between(10, 100)) + "%";
        return std::to_string(m_numbers.Between(low, high));
    }

    SElement Node(int depth, bool inItem)
    {
        if (depth < 3 && m_numbers.OneIn(inItem ? 4 : 2))
            return Group(depth, inItem);
        return Widget();
    }

    SElement Widget()
    {
        static const char* const images[] = {"red.png", "blue.png", "teal.png", "ghost.png"};
        static const char* const words[] = {"omicron", "ab", "wide words wrap here", "x", "delta kappa"};
        SElement e;
        if (m_numbers.OneIn(2))
        {
            e.name = "IMAGE";
            e.attributes = std::string(R"( image=")") + images[m_numbers.Between(0, 3)] + "\"";
            const int mode = m_numbers.Between(0, 3);
            if (mode >= 2)
            {
                // (The height is drawn first, as skins of these seeds always had it.)
                const int height = m_numbers.Between(6, 30);
                const int width = m_numbers.Between(6, 40);
                e.attributes += std::string(mode == 2 ? R"( stretch="true")" : R"( repeat="true")") + " width=\"" +
                                std::to_string(width) + "\" height=\"" + std::to_string(height) + "\"";
            }
            e.attributes += Placement(mode < 2, mode < 2);
        }
        else
        {
            e.name = "TEXT";
            e.attributes = std::string(R"( value=")") + words[m_numbers.Between(0, 4)] + "\"" +
                           R"( text_color="#6E602A")";
            const bool wrapped = m_numbers.OneIn(3);
            if (wrapped)
                e.attributes += R"( multiline="true" word_break="true" width=")" +
                                std::to_string(m_numbers.Between(20, 60)) + "\"";
            e.attributes += Placement(!wrapped, true);
        }
        if (m_numbers.OneIn(10))
            e.attributes += R"( visible="false")";
        if (m_shape.hosting == EWidgetHosting::kMixed && m_numbers.OneIn(3))
            e.attributes += R"( system_widget="true")";
        return e;
    }

    SElement Group(int depth, bool inItem)
    {
        static const char* const kinds[] = {"ROW", "COLUMN", "LAYER_STACK", "TABLE", "PAGES", "BOX"};
        const std::string kind = kinds[m_numbers.Between(0, m_extended ? 5 : 4)];
        if (kind == "PAGES")
            return Pages(depth, inItem);
        if (kind == "BOX")
            return Box(depth, inItem);
        SElement e{kind, GroupAttributes(), {}, true, kind == "TABLE"};
        if (e.isTable)
        {
            const int rows = m_numbers.Between(1, 3);
            for (int r = 0; r < rows; ++r)
                e.children.push_back(TableRow(depth, inItem));
            return e;
        }
        const int count = m_numbers.Between(1, 3);
        for (int i = 0; i < count; ++i)
            e.children.push_back(Node(depth + 1, inItem));
        return e;
    }

    std::string GroupAttributes()
    {
        std::string a = Spacings();
        // (The placement is drawn first, as skins of these seeds always had it.)
        const std::string placement = Placement(true, true);
        a += Alignments("internal_h_align", "internal_v_align") + placement;
        if (m_numbers.OneIn(12))
            a += R"( display="false")";
        return a;
    }

    std::string Spacings()
    {
        std::string a;
        if (m_numbers.OneIn(2))
            a += " margin=\"" + std::to_string(m_numbers.Between(0, 6)) + "\"";
        if (m_numbers.OneIn(3))
            a += " spacing=\"" + std::to_string(m_numbers.Between(0, 5)) + "\"";
        return a;
    }

    // A widget that holds groups and widgets of its own, laid out in its cell as a row, a column or a
    // layer stack: a frame without pictures, sized by what it holds unless a size is given. With
    // system_widget="true" it is a native view holding light widgets (or native ones that say so too).
    SElement Box(int depth, bool inItem)
    {
        static const char* const layouts[] = {"column", "row", "layer_stack"};
        SElement e{"IMAGE_GROUP_BOX", std::string(R"( layout_type=")") + layouts[m_numbers.Between(0, 2)] + "\"",
                   {}, true, false};
        e.attributes += Spacings();
        const std::string placement = Placement(true, true);
        e.attributes += Alignments("internal_h_align", "internal_v_align") + placement;
        if (m_numbers.OneIn(12))
            e.attributes += R"( visible="false")";
        if (m_shape.hosting == EWidgetHosting::kMixed && m_numbers.OneIn(2))
            e.attributes += R"( system_widget="true")";
        const int count = m_numbers.Between(1, 3);
        for (int i = 0; i < count; ++i)
            e.children.push_back(Node(depth + 1, inItem));
        return e;
    }

    SElement TableRow(int depth, bool inItem)
    {
        SElement row{"TABLE_ROW", "", {}, true, false};
        if (m_numbers.OneIn(3))
            row.attributes = " height=\"" + Size(8, 40) + "\"";
        const int cells = m_numbers.Between(1, 3);
        for (int c = 0; c < cells; ++c)
            row.children.push_back(Node(depth + 1, inItem));
        return row;
    }

    // A layer stack of pages of which one is shown, as a parameter that a link turns into their display.
    SElement Pages(int depth, bool inItem)
    {
        SElement e{"LAYER_STACK", Placement(true, true), {}, true, false};
        if (inItem)
        {
            // Inside an item the pages' ids would repeat: one page is hidden by its attribute.
            for (int p = 0; p < 2; ++p)
            {
                SElement page{"COLUMN", p == 1 ? R"( display="false")" : "", {}, true, false};
                page.children.push_back(Node(depth + 1, inItem));
                e.children.push_back(page);
            }
            return e;
        }
        const int id = m_pages++;
        const int shown = m_numbers.Between(0, 1);
        m_pageModel += "<PARAM id=\"page" + std::to_string(id) + "\" max=\"1\" default=\"" + std::to_string(shown) +
                       "\"/>";
        for (int p = 0; p < 2; ++p)
        {
            const std::string pageId = "pg" + std::to_string(id) + "_" + std::to_string(p);
            m_pageModel += "<PARAM_LINK from=\"page" + std::to_string(id) + "\" to=\"" + pageId +
                           ".display\" formula=\"x==" + std::to_string(p) + "\"/>";
            SElement page{"COLUMN", " id=\"" + pageId + "\"", {}, true, false};
            page.children.push_back(Node(depth + 1, inItem));
            e.children.push_back(page);
        }
        return e;
    }

    // The counted collection's items: a widget or two, a small group, maybe a collection of their own.
    SElement Collection(bool inTable)
    {
        // Where links set the counts, "c" is written at a count of its own.
        const char* written = m_shape.countsSetByLinks ? "@K@" : "@C@";
        SElement c{"COLLECTION", std::string(R"( id="c" count=")") + written + R"(" item_name="ci")", {}, false, false};
        if (m_shape.linkedCounts || m_shape.countsSetByLinks)
            c.attributes += R"( max_count="16")";
        const bool rows = inTable && m_numbers.OneIn(2);
        if (rows)
        {
            c.children.push_back(TableRow(2, true));
            return c;
        }
        const int count = m_numbers.Between(1, 2);
        for (int i = 0; i < count; ++i)
            c.children.push_back(Node(2, true));
        if (m_numbers.OneIn(m_extended ? 2 : 4))
        {
            SElement inner = InnerCollection();
            const int at = m_numbers.Between(0, static_cast<int>(c.children.size()));
            c.children.insert(c.children.begin() + at, std::move(inner));
            // The items' inner counts set by "m", from a link in each item.
            if (m_extended && m_numbers.OneIn(2))
            {
                m_innerCounts = true;
                c.children.push_back({"PARAM_LINK", R"( from="m" to="$ci$.in.count")", {}, false, false});
            }
        }
        return c;
    }

    // The collection an item of "c" holds; in the skins beyond those of old, its items may hold one of
    // their own, and a group may hold what each item holds.
    SElement InnerCollection()
    {
        SElement inner{"COLLECTION",
                       " id=\"$ci$.in\" count=\"" + std::to_string(m_numbers.Between(0, 2)) + "\" item_name=\"ii\"",
                       {}, false, false};
        inner.children.push_back(Widget());
        if (!m_extended)
            return inner;
        if (m_numbers.OneIn(2))
        {
            SElement deep{"COLLECTION",
                          " id=\"$ii$.deep\" count=\"" + std::to_string(m_numbers.Between(0, 2)) +
                              "\" item_name=\"jj\"",
                          {}, false, false};
            deep.children.push_back(Widget());
            if (m_numbers.OneIn(2))
                deep = SElement{"ROW", "", {std::move(deep)}, true, false};
            const int at = m_numbers.Between(0, 1);
            inner.children.insert(inner.children.begin() + at, std::move(deep));
        }
        if (m_numbers.OneIn(2))
        {
            static const char* const kinds[] = {"ROW", "COLUMN", "LAYER_STACK"};
            SElement group{kinds[m_numbers.Between(0, 2)], Spacings(), std::move(inner.children), true, false};
            inner.children = {std::move(group)};
        }
        return inner;
    }

    // "c2", whose count follows that of "c".
    SElement LinkedCollection(bool inTable)
    {
        SElement c2{"COLLECTION",
                    " id=\"c2\" count=\"" + std::to_string(m_numbers.Between(0, 3)) +
                        R"(" item_name="c2i" max_count="16")",
                    {}, false, false};
        c2.children.push_back(inTable && m_numbers.OneIn(2) ? TableRow(2, true) : Widget());
        return c2;
    }

    // The link from the count of "c" to that of "c2" and, 3 in 4, one back.
    std::string CountLinks()
    {
        static const char* const there[] = {"x", "x+1", "x*2", "12-x", "x-1"};
        static const char* const back[] = {"x", "x+1", "x-1"};
        std::string links = std::string(R"(<PARAM_LINK from="c.count" to="c2.count" formula=")") +
                            there[m_numbers.Between(0, 4)] + "\"/>";
        if (!m_numbers.OneIn(4))
            links += std::string(R"(<PARAM_LINK from="c2.count" to="c.count" formula=")") +
                     back[m_numbers.Between(0, 2)] + "\"/>";
        return links;
    }

    SElement FixedCollection(bool inTable)
    {
        SElement d{"COLLECTION", " id=\"d\" count=\"" + std::to_string(m_numbers.Between(0, 2)) + "\" item_name=\"di\"",
                   {}, false, false};
        d.children.push_back(inTable && m_numbers.OneIn(2) ? TableRow(2, true) : Widget());
        return d;
    }

    SElement ForEach()
    {
        SElement f{"FOREACH", R"( collection_id="c")", {}, false, false};
        f.children.push_back(Widget());
        return f;
    }

    // The groups that take cells, outside the collections' items, each with whether a table holds it:
    // items there may add rows to the table, wherever they stand in it.
    struct SGroup
    {
        SElement* group;
        bool inTable;
    };
    static void Groups(SElement& e, std::vector<SGroup>& out, bool inTable = false)
    {
        if (e.takesCells)
            out.push_back({&e, inTable || e.isTable});
        if (e.name == "COLLECTION" || e.name == "FOREACH")
            return;
        for (SElement& child : e.children)
            Groups(child, out, inTable || e.isTable);
    }

    SGroup& AnyOf(std::vector<SGroup>& groups)
    {
        return groups[static_cast<size_t>(m_numbers.Between(0, static_cast<int>(groups.size()) - 1))];
    }

    void InsertAt(SElement& group, SElement element)
    {
        const int at = m_numbers.Between(0, static_cast<int>(group.children.size()));
        group.children.insert(group.children.begin() + at, std::move(element));
    }

    CSeededNumbers m_numbers;
    SSkinShape m_shape;
    // Whether the skin may take the shapes that light skins without linked counts never took.
    bool m_extended;
    bool m_innerCounts = false;
    // The side of the skin left without a size, where a group sized in percent of it holds "c".
    enum EUnfixedSide
    {
        kBothMayBeFixed,
        kUnfixedWidth,
        kUnfixedHeight,
    };
    EUnfixedSide m_unfixedSide = kBothMayBeFixed;
    int m_pages = 0;
    std::string m_pageModel;
};
} // namespace

SGeneratedSkin GenerateSkin(uint64_t seed, const SSkinShape& shape)
{
    return CSkinMaker(seed, shape).Make();
}

std::string AtValues(std::string text, const SSkinValues& values)
{
    char valueText[32];
    std::snprintf(valueText, sizeof valueText, "%g", static_cast<double>(values.value));
    const std::pair<const char*, std::string> marks[] = {
        {"@C@", std::to_string(values.count)},
        {"@V@", valueText},
        {"@M@", std::to_string(values.innerCount)},
        {"@K@", std::to_string(values.writtenCount)}};
    for (const auto& [mark, replacement] : marks)
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.replace(at, 3, replacement);
    return text;
}
} // namespace OrvakTest
