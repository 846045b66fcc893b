#include "SkinEngine/UI/GeneratedSkin.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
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
const char* const kImages[] = {"red.png", "blue.png", "teal.png", "ghost.png"};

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
          m_extended(shape.hosting != EWidgetHosting::kLight || shape.linkedCounts || shape.countsSetByLinks ||
                     shape.severalWriters || shape.besideChanges || shape.linkTopologies)
    {
    }

    SGeneratedSkin Make()
    {
        if (m_shape.countsSetByLinks)
            return MakeWithCountsSetByLinks();
        if (m_shape.severalWriters)
            return MakeWithSeveralWriters();
        if (m_shape.besideChanges)
            return MakeBesideChanges();
        if (m_shape.loopsAcross)
            return MakeWithLoopsAcross();
        if (m_shape.loops)
            return MakeWithLoops();
        if (m_shape.linkTopologies)
            return MakeWithLinkTopology();
        SElement root = Root();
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
        WriteSkin(skin, root, model);
        return skin;
    }

private:
    // The skin's text, its model first and `after` after its elements, and its outline.
    static void WriteSkin(SGeneratedSkin& skin, const SElement& root, const std::string& model,
                          const std::string& after = "")
    {
        skin.text = "<SKIN" + root.attributes + ">" + model;
        for (const SElement& child : root.children)
            child.Write(skin.text);
        skin.text += after + "</SKIN>";
        root.Outline(skin.outline);
    }

    // The same with the parameters `params` and the pages' model, and the skin's own links `top` in their
    // order, before the elements or after them.
    void WriteWithLinks(SGeneratedSkin& skin, const SElement& root, const std::string& params,
                        const std::vector<SElement>& top)
    {
        std::string linksText;
        for (const SElement& link : top)
            link.Write(linksText);
        const std::string model = params + m_pageModel;
        const bool linksLast = m_numbers.OneIn(2);
        WriteSkin(skin, root, linksLast ? model : model + linksText, linksLast ? linksText : "");
    }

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
        SElement root = Root();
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
            const char* formula = formulas[m_numbers.Between(0, 3)];
            holder.children.insert(holder.children.begin() + at, Link("c.count", "n", formula));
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
        skin.innerCounts = m_innerCounts;
        WriteSkin(skin, root, linksLast ? model : model + links, linksLast ? links : "");
        return skin;
    }

    // A skin whose values several writers set in one of the ways of EWrittenValues, among the same groups
    // and widgets.
    SGeneratedSkin MakeWithSeveralWriters()
    {
        SGeneratedSkin skin;
        const int way = m_numbers.Between(0, 5);
        skin.writtenValues = static_cast<EWrittenValues>(way);
        SElement root = Root();

        std::string params;
        // The model's links, written in this order.
        std::vector<SElement> links;
        switch (skin.writtenValues)
        {
        case EWrittenValues::kByItemsThatGo:
        {
            static const char* const formulas[] = {"x+1", "1-x", "x", "x*2"};
            AddControl(skin, params, "n", 12);
            const bool throughForEach = m_numbers.OneIn(3);
            SElement forEach = ForEachOverC();
            const char* formula = formulas[m_numbers.Between(0, 3)];
            PlaceItemsOfC(root, "@n@", 0, throughForEach ? nullptr : formula);
            if (throughForEach)
                AddLink(forEach, "d", formula);
            if (throughForEach || m_numbers.OneIn(3))
                PlaceAnywhere(root, std::move(forEach));
            const bool before = m_numbers.OneIn(2);
            InsertBeside(root, throughForEach ? R"(FOREACH collection_id="c")" : R"(COLLECTION id="c")", before, "d");
            links.push_back(Link("n", "c.count"));
            skin.linkedCollections = {"c", "d"};
            break;
        }
        case EWrittenValues::kByACountAndAControl:
        {
            static const char* const formulas[] = {"0.2", "x/4", "1-x/4"};
            AddControl(skin, params, "j", 4);
            PlaceAnywhere(root, Picture("pic"));
            PlaceItemsOfC(root, std::to_string(m_numbers.Between(0, 3)), 0, nullptr);
            links.push_back(CountHeldOrSet(skin, params, 6));
            const char* formula = formulas[m_numbers.Between(0, 2)];
            SElement fromCount = Link("c.count", "pic.opacity", formula);
            SElement fromControl = Link("j", "pic.opacity", "x/4");
            const bool countFirst = m_numbers.OneIn(2);
            links.push_back(countFirst ? fromCount : fromControl);
            links.push_back(countFirst ? fromControl : fromCount);
            skin.linkedCollections = {"c"};
            break;
        }
        case EWrittenValues::kByAMultiLinkAndALink:
        {
            AddControl(skin, params, "n", 8);
            AddControl(skin, params, "k", 8);
            PlaceItemsOfC(root, std::to_string(m_numbers.Between(0, 3)), 16, nullptr);
            links.push_back(Link("n", "c.count"));
            const bool nFirst = m_numbers.OneIn(2);
            links.push_back(MultiLink(nFirst ? "n;k" : "k;n", "c.count"));
            if (m_numbers.OneIn(3))
                links.push_back(HeldByTheAudio(skin, params));
            Shuffle(links);
            skin.linkedCollections = {"c"};
            break;
        }
        case EWrittenValues::kByItemsIntoAControl:
        {
            AddControl(skin, params, "k", 6);
            AddControl(skin, params, "m", 8);
            const int offset = m_numbers.Between(0, 1);
            skin.controlLinks.push_back({"k", "m", offset, true});
            const SElement link = Link("k", "m", offset == 0 ? "" : "x+1");
            const bool throughForEach = m_numbers.OneIn(3);
            SElement forEach = ForEachOverC();
            PlaceItemsOfC(root, std::to_string(m_numbers.Between(1, 3)), 0, nullptr);
            if (throughForEach)
                InsertAt(forEach, link);
            else
                InsertInItemsOfC(root, link);
            if (throughForEach || m_numbers.OneIn(3))
                PlaceAnywhere(root, std::move(forEach));
            PlaceCountedByLink(root, "d");
            links.push_back(Link("m", "d.count"));
            skin.linkedCollections = {"c", "d"};
            break;
        }
        case EWrittenValues::kThroughAConnection:
        {
            AddControl(skin, params, "p", 8);
            AddControl(skin, params, "q", 8);
            AddControl(skin, params, "k", 8);
            skin.controlLinks = {{"p", "q", 0}, {"q", "p", 0}};
            PlaceItemsOfC(root, std::to_string(m_numbers.Between(0, 3)), 16, nullptr);
            PlaceCountedByLink(root, "d");
            std::vector<std::string> sources{"p", "q", "k"};
            Shuffle(sources);
            const int taken = m_numbers.Between(2, 3);
            std::string from = sources[0];
            for (int i = 1; i < taken; ++i)
                from += ";" + sources[static_cast<size_t>(i)];
            links.push_back({"PARAM_CONNECTION", R"( id1="p" id2="q")", {}, false, false});
            links.push_back(MultiLink(from, "c.count"));
            const bool fromP = m_numbers.OneIn(2);
            links.push_back(Link(fromP ? "p" : "q", "d.count"));
            Shuffle(links);
            skin.linkedCollections = {"c", "d"};
            break;
        }
        case EWrittenValues::kPastTheBoundOfALoop:
        {
            AddControl(skin, params, "n", 20);
            const int bound = m_numbers.Between(2, 4);
            const bool plusOne = m_numbers.OneIn(2);
            PlaceItemsOfC(root, "@n@", bound, nullptr);
            InsertInItemsOfC(root, Link("c.count", "n", plusOne ? "x+1" : "x"));
            links.push_back(Link("n", "c.count"));
            skin.linkedCollections = {"c"};
            break;
        }
        }

        const bool linksLast = m_numbers.OneIn(2);
        std::string linksText;
        for (const SElement& link : links)
            link.Write(linksText);
        const std::string model = params + m_pageModel;
        WriteSkin(skin, root, linksLast ? model : model + linksText, linksLast ? linksText : "");
        return skin;
    }

    // A skin of parts that a change does not reach beside counts and values that change, in one of the
    // ways of EUnreached, among the same groups and widgets.
    SGeneratedSkin MakeBesideChanges()
    {
        SGeneratedSkin skin;
        skin.unreached = static_cast<EUnreached>(m_numbers.Between(0, 4));
        SElement root = Root();

        std::string params;
        std::vector<SElement> links;
        // A link that the items hold, which the skin without writers leaves out.
        SElement itemLink;
        switch (skin.unreached)
        {
        case EUnreached::kFadeBesideAFollowingCount:
        {
            static const char* const durations[] = {"500", "1000", "2000"};
            AddControl(skin, params, "j", 8);
            AddAudio(skin, params);
            const bool inItems = m_numbers.OneIn(2);
            const char* id = inItems ? "$ci$.pic" : "pic";
            SElement picture = Picture(id);
            picture.attributes += R"( opacity="0")";
            const SElement fade{"PARAM_ANIMATED_LINK",
                                std::string(R"( from="j" to=")") + id + R"(.opacity" formula="x/8" duration_ms=")" +
                                    durations[m_numbers.Between(0, 2)] + "\"",
                                {}, false, false};
            if (inItems)
            {
                PlaceItemsOfC(root, "3", 0, nullptr);
                InsertInItemsOfC(root, picture);
                InsertInItemsOfC(root, fade);
                if (m_numbers.OneIn(2))
                    links.push_back(Link("v", "c.count", "x+3"));
                skin.linkedCollections.push_back("c");
            }
            else
            {
                PlaceAnywhere(root, std::move(picture));
                links.push_back(fade);
            }
            PlaceCountedByLink(root, "d");
            links.push_back(Link("v", "d.count"));
            skin.linkedCollections.push_back("d");
            break;
        }
        case EUnreached::kValuesSetInItems:
        case EUnreached::kMasterValueIntoItems:
        {
            skin.writtenCount = m_numbers.Between(0, 3);
            PlaceItemsOfC(root, "@K@", 16, nullptr);
            InsertInItemsOfC(root, ValueOfAnItem());
            skin.linkedCollections = {"c"};
            if (skin.unreached == EUnreached::kMasterValueIntoItems)
            {
                AddControl(skin, params, "n", 6);
                AddControl(skin, params, "m", 8);
                links.push_back(Link("n", "c.count"));
                itemLink = Link("m", "$ci$.s");
                break;
            }
            const int writers = m_numbers.Between(0, 2);
            if (writers == 0)
            {
                AddControl(skin, params, "a", 6);
                AddControl(skin, params, "b", 6);
                links.push_back(Link("a", "c.count"));
                links.push_back(Link("b", "c.count"));
                Shuffle(links);
                break;
            }
            AddControl(skin, params, "n", 6);
            links.push_back(Link("n", "c.count"));
            const char* bouncer = "z";
            if (writers == 1)
            {
                AddAudio(skin, params);
                bouncer = "v";
            }
            else
                AddControl(skin, params, "z", 1);
            links.push_back(Link(bouncer, "c.count", "x*0"));
            links.push_back(Link(bouncer, "c.count", "x*0+" + std::to_string(m_numbers.Between(1, 4))));
            break;
        }
        case EUnreached::kLoopOfMultiLinks:
        {
            static const char* const muxes[] = {"max", "min", "mean"};
            static const char* const formulas[] = {"1-x", "x", "x+1", "5-x"};
            AddControl(skin, params, "n", 8);
            PlaceItemsOfC(root, "@n@", 0, nullptr);
            PlaceCountedByLink(root, "d", "5");
            PlaceCountedByLink(root, "e");
            links.push_back(Link("n", "c.count"));
            std::vector<SElement> loop;
            const char* mux = muxes[m_numbers.Between(0, 2)];
            loop.push_back({"PARAM_MULTI_LINK", std::string(R"( from="c.count" to="d.count" mux_function=")") + mux +
                                                    "\"",
                            {}, false, false});
            mux = muxes[m_numbers.Between(0, 2)];
            loop.push_back({"PARAM_MULTI_LINK", std::string(R"( from="d.count" to="c.count" mux_function=")") + mux +
                                                    "\"",
                            {}, false, false});
            loop.push_back(Link("d.count", "e.count", formulas[m_numbers.Between(0, 3)]));
            Shuffle(loop);
            links.insert(links.end(), loop.begin(), loop.end());
            skin.linkedCollections = {"c", "d", "e"};
            break;
        }
        case EUnreached::kNestedCounts:
        {
            AddControl(skin, params, "n", 10);
            AddControl(skin, params, "m", 5);
            SElement inner{"COLLECTION", R"( id="$ci$.in" count="@m@" item_name="ii")", {Widget()}, false, false};
            SElement cells{"ROW", Spacings(), {std::move(inner)}, true, false};
            const char* image = kImages[m_numbers.Between(0, 3)];
            const int percent = m_numbers.Between(10, 50);
            SElement picture{"IMAGE",
                             std::string(R"( image=")") + image + R"(" width=")" + std::to_string(percent) + "%\"",
                             {}, false, false};
            SElement item{"COLUMN", Spacings(), {std::move(picture), std::move(cells)}, true, false};
            if (m_numbers.OneIn(2))
                std::swap(item.children[0], item.children[1]);
            SElement c{"COLLECTION", R"( id="c" count="@n@" item_name="ci")",
                       {std::move(item), Link("m", "$ci$.in.count")}, false, false};
            PlaceAnywhere(root, SElement{"ROW", Spacings(), {std::move(c)}, true, false});
            links.push_back(Link("n", "c.count"));
            skin.linkedCollections = {"c"};
            break;
        }
        }

        std::string linksText;
        for (const SElement& link : links)
            link.Write(linksText);
        const std::string model = params + m_pageModel;
        if (!itemLink.name.empty() || skin.unreached == EUnreached::kValuesSetInItems)
        {
            SGeneratedSkin unwritten;
            WriteSkin(unwritten, root, model);
            skin.unwritten = std::move(unwritten.text);
        }
        if (!itemLink.name.empty())
            InsertInItemsOfC(root, itemLink);
        const bool linksLast = m_numbers.OneIn(2);
        WriteSkin(skin, root, linksLast ? model : model + linksText, linksLast ? linksText : "");

        // Inside a row at the top left, beside a layer stack of items that no link reaches, at the top of a
        // column: nothing that changes moves them or sizes them anew. (Texts sized by their words: the
        // layout places anew the entries of a group that sizes them, wherever the group stands.)
        std::string box = root.attributes;
        for (const char* left : {R"( background_color="#FFFFFF")", R"( light_mode="false")", R"( system_widget="true")"})
            if (const size_t at = box.find(left); at != std::string::npos)
                box.erase(at, std::string(left).size());
        skin.besideStanding =
            R"(<SKIN background_color="#FFFFFF" width="640" height="480" layout_type="row" internal_h_align="left")"
            R"( internal_v_align="top">)" +
            (linksLast ? model : model + linksText) +
            R"(<COLUMN v_align="top"><LAYER_STACK><COLLECTION id="standing" count="@S@">)"
            R"(<TEXT value="x"/></COLLECTION></LAYER_STACK></COLUMN><IMAGE_GROUP_BOX)" +
            box + ">";
        for (const SElement& child : root.children)
            child.Write(skin.besideStanding);
        skin.besideStanding += "</IMAGE_GROUP_BOX>" + (linksLast ? linksText : std::string()) + "</SKIN>";
        return skin;
    }

    // A skin whose values, counts and items' values three to six links join in a shape the seed chooses:
    // plain links, multi-links and connections, at the top, in the items of "c" and in those of a FOREACH
    // over it. The controls "a", "b" (and "k") only feed the links; what they write is "r" (shown as a
    // text), the counts of "c" and "d" (and "e"), at most kTopologyMaxCount each, and the value "$ci$.s"
    // each item of "c" keeps (shown as a text). A link from a control sets a count, the audio may hold
    // one, and an item may write the count of its own collection.
    SGeneratedSkin MakeWithLinkTopology()
    {
        SGeneratedSkin skin;
        SElement root = Root();
        std::string params;
        AddControl(skin, params, "a", 6);
        AddControl(skin, params, "b", 6);
        if (m_numbers.OneIn(2))
            AddControl(skin, params, "k", 6);
        params += R"(<PARAM id="r" min="0" max="8" default="0" persistent="true"/>)";
        skin.derived = {"r"};
        PlaceAnywhere(root, {"PARAM_TEXT",
                             R"( param_id="r" content="r={value}" value_format=".0" width="30" height="12")",
                             {}, false, false});

        // "c", whose items keep "$ci$.s", and one or two collections of widgets.
        std::vector<SGroup> groups;
        Groups(root, groups);
        const SGroup where = AnyOf(groups);
        SElement value{"COLUMN", Spacings(), {}, true, false};
        value.children.push_back(
            {"PARAM", R"( id="$ci$.s" min="0" max="8" default="2" persistent="true")", {}, false, false});
        value.children.push_back(
            {"PARAM_TEXT", R"( param_id="$ci$.s" content="{value}" value_format=".0" width="14" height="12")", {},
             false, false});
        if (m_numbers.OneIn(2))
            value.children.push_back(Node(2, true));
        SElement c{"COLLECTION",
                   R"( id="c" count=")" + std::to_string(m_numbers.Between(0, 3)) + R"(" item_name="ci" max_count=")" +
                       std::to_string(kTopologyMaxCount) + "\"",
                   {std::move(value)}, false, false};
        InsertAt(*where.group, std::move(c));
        skin.linkedCollections = {"c", "d"};
        if (m_numbers.OneIn(2))
            skin.linkedCollections.push_back("e");
        for (size_t i = 1; i < skin.linkedCollections.size(); ++i)
            PlaceCountedByLink(root, skin.linkedCollections[i].c_str(), std::to_string(kTopologyMaxCount).c_str());
        const bool forEach = m_numbers.OneIn(2);
        SElement overC = ForEachOverC();

        // What the links read and write, wherever they stand: the items of "c" also read and write the
        // value each keeps.
        std::vector<std::string> roots;
        for (const SControl& control : skin.controls)
            roots.push_back(control.id);
        std::vector<std::string> counts;
        for (const std::string& id : skin.linkedCollections)
            counts.push_back(id + ".count");
        std::vector<std::string> written = counts;
        written.push_back("r");
        std::vector<SElement> top;
        const auto place = [&](int at, SElement link) {
            std::string line;
            link.Write(line);
            static const char* const places[] = {"at the top", "in the items of c", "in the items of a FOREACH"};
            skin.topology.push_back(std::string(places[at]) + ": " + line);
            if (at == 0)
                top.push_back(std::move(link));
            else if (at == 1)
                InsertInItemsOfC(root, link);
            else
                InsertAt(overC, std::move(link));
        };
        // A control sets a count, so that the counts move as the controls turn.
        {
            // Drawn one after the other, whatever order a compiler evaluates a call's arguments in.
            const std::string count = AnyName(counts);
            place(0, Link(AnyName(roots), count));
        }
        // The audio asks anew for a count that only the skin's own links write besides it: one that the
        // links of items wrote too would be theirs and the audio's by turns, never at rest.
        std::string held;
        if (m_numbers.OneIn(3))
        {
            params += R"(<PARAM id="v" min="0" max="1000"/>)";
            skin.heldByTheAudio = true;
            held = AnyName(counts);
            place(0, Link("v", held, "x*0+" + std::to_string(m_numbers.Between(1, 3))));
        }
        // The links join the values in one direction: no loop but that of the items of "c" (or of the
        // FOREACH over it) writing the count of "c" from the controls, and a connection only between two
        // values no other link reads or writes. Where loops come to rest, and which of a connection's
        // ends wins, the build decides by its own turns; these shapes leave it no choice.
        STopologyGraph graph(roots);
        for (const std::string& line : skin.topology)
            graph.Note(line);
        if (held != "c.count" && m_numbers.OneIn(3))
        {
            const std::string from = AnyName(roots);
            if (graph.Add({from}, "c.count", "c.count"))
                place(1, Link(from, "c.count", TopologyFormula()));
        }
        const int links = m_numbers.Between(3, 6);
        for (int attempt = 0; attempt < 100 && static_cast<int>(skin.topology.size()) < links; ++attempt)
        {
            const int at = m_numbers.Between(0, forEach ? 2 : 1);
            // The items of "c" and of a FOREACH over it stand by the count of "c".
            const std::string standsBy = at == 0 ? "" : "c.count";
            std::vector<std::string> reads = roots;
            reads.insert(reads.end(), written.begin(), written.end());
            std::vector<std::string> writes = written;
            if (at == 1)
            {
                reads.push_back("$ci$.s");
                writes.push_back("$ci$.s");
            }
            if (at != 0)
                writes.erase(std::remove(writes.begin(), writes.end(), held), writes.end());
            const int kind = m_numbers.Between(0, 5);
            const std::string to = AnyName(writes);
            if (kind <= 2)
            {
                const std::string from = AnyName(reads);
                if (from != to && graph.Add({from}, standsBy, to))
                    place(at, Link(from, to, TopologyFormula()));
            }
            else if (kind <= 4)
            {
                const std::string first = AnyName(reads);
                const std::string second = AnyName(reads);
                static const char* const muxes[] = {"max", "min"};
                const char* mux = muxes[m_numbers.Between(0, 1)];
                if (first != second && first != to && second != to && graph.Add({first, second}, standsBy, to))
                    place(at, {"PARAM_MULTI_LINK",
                               " from=\"" + first + ";" + second + "\" to=\"" + to + "\" mux_function=\"" + mux + "\"",
                               {}, false, false});
            }
            else
            {
                const std::string other = AnyName(writes);
                if (other != to && to != standsBy && other != standsBy && graph.Connect(to, other, standsBy))
                    place(at, {"PARAM_CONNECTION", " id1=\"" + to + "\" id2=\"" + other + "\"", {}, false, false});
            }
        }
        if (forEach)
            PlaceAnywhere(root, std::move(overC));

        // The skin's own links connect in their order, each writing as it connects: one whose sources
        // other links write comes after them, so that none reads a value that changes after it wrote.
        WriteWithLinks(skin, root, params, InLinkOrder(top));
        return skin;
    }

    // A skin of links that make loops (SSkinShape::loops), among the values, counts and items' values of a
    // skin of links of any shape: a loop of one of the shapes ELoops names (the seed chooses which), a link
    // from a control to a count so that the counts move, and up to two links more that make no loop. Every
    // count stops at kTopologyMaxCount (max_count), so that a loop that would go on for ever ends inside
    // that bound.
    SGeneratedSkin MakeWithLoops()
    {
        SGeneratedSkin skin;
        SElement root = Root();
        std::string params;
        AddControl(skin, params, "a", 6);
        AddControl(skin, params, "b", 6);
        if (m_numbers.OneIn(2))
            AddControl(skin, params, "k", 6);
        params += R"(<PARAM id="r" min="0" max="8" default="0" persistent="true"/>)";
        skin.derived = {"r"};
        PlaceAnywhere(root, {"PARAM_TEXT",
                             R"( param_id="r" content="r={value}" value_format=".0" width="30" height="12")",
                             {}, false, false});
        std::vector<SGroup> groups;
        Groups(root, groups);
        const SGroup where = AnyOf(groups);
        SElement value{"COLUMN", Spacings(), {}, true, false};
        value.children.push_back(
            {"PARAM", R"( id="$ci$.s" min="0" max="8" default="2" persistent="true")", {}, false, false});
        value.children.push_back(
            {"PARAM_TEXT", R"( param_id="$ci$.s" content="{value}" value_format=".0" width="14" height="12")", {},
             false, false});
        SElement c{"COLLECTION",
                   R"( id="c" count=")" + std::to_string(m_numbers.Between(0, 3)) + R"(" item_name="ci" max_count=")" +
                       std::to_string(kTopologyMaxCount) + "\"",
                   {std::move(value)}, false, false};
        InsertAt(*where.group, std::move(c));
        skin.linkedCollections = {"c", "d"};
        if (m_numbers.OneIn(2))
            skin.linkedCollections.push_back("e");
        for (size_t i = 1; i < skin.linkedCollections.size(); ++i)
            PlaceCountedByLink(root, skin.linkedCollections[i].c_str(), std::to_string(kTopologyMaxCount).c_str());
        SElement overC = ForEachOverC();
        bool forEach = false;

        std::vector<std::string> roots;
        for (const SControl& control : skin.controls)
            roots.push_back(control.id);
        std::vector<std::string> counts;
        for (const std::string& id : skin.linkedCollections)
            counts.push_back(id + ".count");
        std::vector<SElement> top;
        // Where a link stands: at the top, in the items of "c", of the FOREACH over it, of "d" or of "e".
        const auto place = [&](int at, SElement link) {
            std::string line;
            link.Write(line);
            static const char* const places[] = {"at the top", "in the items of c", "in the items of a FOREACH",
                                                 "in the items of d", "in the items of e"};
            skin.topology.push_back(std::string(places[at]) + ": " + line);
            if (at == 0)
                top.push_back(std::move(link));
            else if (at == 1)
                InsertInItemsOf(root, "c", link);
            else if (at == 2)
            {
                InsertAt(overC, std::move(link));
                forEach = true;
            }
            else
                InsertInItemsOf(root, at == 3 ? "d" : "e", link);
        };
        const auto anyControl = [&] { return AnyName(roots); };
        // A control sets the count of "c", so that the loops move as the controls turn.
        place(0, Link(anyControl(), "c.count"));
        const int way = m_numbers.Between(0, 5);
        skin.loop = static_cast<ELoops>(way);
        bool inOrder = true;
        switch (skin.loop)
        {
        case ELoops::kRingThroughItems:
        {
            // The items of each collection of the ring set the count of the next from their own.
            const size_t ring = skin.linkedCollections.size() == 3 && m_numbers.OneIn(2) ? 3 : 2;
            for (size_t i = 0; i < ring; ++i)
            {
                const std::string from = skin.linkedCollections[i] + ".count";
                const std::string to = skin.linkedCollections[(i + 1) % ring] + ".count";
                place(static_cast<int>(i == 0 ? 1 : i + 2), Link(from, to, TopologyFormula()));
            }
            break;
        }
        case ELoops::kForEachSetsItsSource:
        {
            const std::string from = anyControl();
            if (m_numbers.OneIn(2))
                place(2, Link(from, "c.count", TopologyFormula()));
            else
                place(2, MultiLink2(from + ";c.count", "c.count"));
            break;
        }
        case ELoops::kItemsSetTheirCountAndMore:
        {
            const std::string from = anyControl();
            place(1, Link(from, "c.count", TopologyFormula()));
            const std::string out = m_numbers.OneIn(2) ? "r" : "d.count";
            const std::string source = m_numbers.OneIn(2) ? std::string("c.count") : anyControl();
            // (One draw a statement: the order of a call's arguments is the compiler's.)
            const std::string formula = TopologyFormula();
            place(m_numbers.OneIn(3) ? 2 : 1, Link(source, out, formula));
            break;
        }
        case ELoops::kTwoWritersOfAnItemsValue:
        {
            // A link that reads the count of "c" writes again as that count's change is told, after the
            // links of the items the change built wrote: it stands after the other in the items, so that
            // the one written last is the one that writes last.
            std::vector<std::string> sources = roots;
            sources.push_back("c.count");
            std::string first = AnyName(sources);
            std::string second = AnyName(sources);
            if (second == first)
                second = first == "c.count" ? roots.front() : "c.count";
            if (first == "c.count")
                std::swap(first, second);
            place(1, Link(first, "$ci$.s", TopologyFormula()));
            SElement last = m_numbers.OneIn(2) ? Link(second, "$ci$.s", TopologyFormula())
                                               : MultiLink2(second + ";" + anyControl(), "$ci$.s");
            std::string line;
            last.Write(line);
            skin.topology.push_back("at the end of the items of c: " + line);
            AppendToItemsOf(root, "c", last);
            break;
        }
        case ELoops::kConnectionBesideWriters:
        {
            // The writer stands where the connection stands: at the top the build connects both in the
            // skin's order, in the items each item does.
            const std::string end = m_numbers.OneIn(2) ? "d.count" : "r";
            const std::string other = end == "r" ? (m_numbers.OneIn(2) ? "d.count" : "e.count") : "r";
            const std::string connected = other == "e.count" && skin.linkedCollections.size() < 3 ? "d.count" : other;
            const int at = m_numbers.OneIn(3) ? 1 : 0;
            place(at, {"PARAM_CONNECTION", " id1=\"" + end + "\" id2=\"" + connected + "\"", {}, false, false});
            const std::string formula = TopologyFormula();
            const std::string& to = m_numbers.OneIn(2) ? end : connected;
            place(at, Link(anyControl(), to, formula));
            break;
        }
        case ELoops::kTopLinksOutOfOrder:
        {
            // A chain from a control through "r" and a count into another count, written in an order the
            // seed chooses.
            const std::string count = AnyName(counts);
            const std::string first = count == "c.count" ? "d.count" : count;
            const std::string next = first == "d.count" && skin.linkedCollections.size() == 3 ? "e.count" : "r";
            const std::string formula = TopologyFormula();
            place(0, Link(anyControl(), "r", formula));
            place(0, Link("r", first, TopologyFormula()));
            if (next != "r" && m_numbers.OneIn(2))
                place(0, Link(first, next, TopologyFormula()));
            inOrder = false;
            break;
        }
        }
        // The audio may hold a count that only the skin's own links write.
        if (m_numbers.OneIn(3) && skin.loop != ELoops::kRingThroughItems && skin.loop != ELoops::kTopLinksOutOfOrder)
        {
            params += R"(<PARAM id="v" min="0" max="1000"/>)";
            skin.heldByTheAudio = true;
            const std::string held = skin.linkedCollections.back() + ".count";
            bool writtenElsewhere = false;
            for (const std::string& line : skin.topology)
                writtenElsewhere = writtenElsewhere || line.find("to=\"" + held + "\"") != std::string::npos ||
                                   line.find("\"" + held + "\"") != std::string::npos;
            if (!writtenElsewhere)
                place(0, Link("v", held, "x*0+" + std::to_string(m_numbers.Between(1, 3))));
            else
                skin.heldByTheAudio = false;
        }
        // Up to two links more from a control into "r" or the value an item keeps, where nothing writes it
        // yet.
        const int more = m_numbers.Between(0, 2);
        for (int i = 0; i < more; ++i)
        {
            const bool intoItems = m_numbers.OneIn(2);
            const std::string to = intoItems ? "$ci$.s" : "r";
            bool written = false;
            for (const std::string& line : skin.topology)
                written = written || line.find("to=\"" + to + "\"") != std::string::npos ||
                          line.find("\"" + to + "\"") != std::string::npos;
            if (!written)
            {
                const std::string formula = TopologyFormula();
                place(intoItems ? 1 : 0, Link(anyControl(), to, formula));
            }
        }
        if (forEach || m_numbers.OneIn(3))
            PlaceAnywhere(root, std::move(overC));

        if (inOrder)
            top = InLinkOrder(top);
        else
            Shuffle(top);
        WriteWithLinks(skin, root, params, top);
        return skin;
    }

    // A skin of loops across the items of collections and FOREACHes (SSkinShape::loopsAcross), in one of
    // the shapes ELoopsAcross names, among the same groups and widgets: the controls "a" and "b" (and "k")
    // feed it, "r" may stand in it, and every count stops at its bound. A value that follows the audio
    // may write a control or a count beside the loop.
    SGeneratedSkin MakeWithLoopsAcross()
    {
        SGeneratedSkin skin;
        SElement root = Root();
        std::string params;
        AddControl(skin, params, "a", 6);
        AddControl(skin, params, "b", 6);
        skin.loopAcross = static_cast<ELoopsAcross>(m_numbers.Between(0, 5));
        const ELoopsAcross shape = skin.loopAcross;
        if (shape == ELoopsAcross::kOwnCountBesideTheAudio || m_numbers.OneIn(2))
            AddControl(skin, params, "k", 6);
        params += R"(<PARAM id="r" min="0" max="8" default="0" persistent="true"/>)";
        skin.derived = {"r"};
        PlaceAnywhere(root, {"PARAM_TEXT",
                             R"( param_id="r" content="r={value}" value_format=".0" width="30" height="12")",
                             {}, false, false});
        PlaceItemsOfC(root, std::to_string(m_numbers.Between(0, 3)), kLoopsAcrossMaxCount, nullptr);
        skin.linkedCollections = {"c"};
        const auto counted = [&](const char* id, int maxCount) {
            PlaceCountedByLink(root, id, std::to_string(maxCount).c_str());
            skin.linkedCollections.emplace_back(id);
        };
        if (shape == ELoopsAcross::kTwoWritersThroughALoop)
            for (const char* id : {"k1", "k2", "k3", "k4"})
                counted(id, kTopologyMaxCount);
        else
        {
            // Where the loop comes to rest lower, "d" may hold what the link from "c" writes unclamped.
            const bool roomy = shape == ELoopsAcross::kRestsBelowTheChange && m_numbers.OneIn(2);
            counted("d", roomy ? 2 * kLoopsAcrossMaxCount : kLoopsAcrossMaxCount);
        }

        std::vector<std::string> roots;
        for (const SControl& control : skin.controls)
            roots.push_back(control.id);
        std::vector<SElement> top;
        // The FOREACHes over the collections, each placed once it holds a link.
        std::map<std::string, SElement> forEaches;
        // Where a link stands: at the top (""), in the items of the collection `holder`, or in those of a
        // FOREACH over it.
        const auto place = [&](const std::string& holder, bool forEach, SElement link) {
            std::string line;
            link.Write(line);
            skin.topology.push_back((holder.empty() ? std::string("at the top")
                                     : forEach      ? "in the items of a FOREACH over " + holder
                                                    : "in the items of " + holder) +
                                    ": " + line);
            if (holder.empty())
                top.push_back(std::move(link));
            else if (!forEach)
                InsertInItemsOf(root, holder, link);
            else
            {
                auto it = forEaches.find(holder);
                if (it == forEaches.end())
                {
                    SElement over{"FOREACH", " collection_id=\"" + holder + "\" item_name=\"f" + holder + "\"", {},
                                  false, false};
                    over.children.push_back(Widget());
                    it = forEaches.emplace(holder, std::move(over)).first;
                }
                InsertAt(it->second, std::move(link));
            }
        };
        const auto anyControl = [&] { return AnyName(roots); };
        const auto formula = [&](const std::vector<const char*>& formulas) {
            const int at = m_numbers.Between(0, static_cast<int>(formulas.size()) - 1);
            return std::string(formulas[static_cast<size_t>(at)]);
        };
        // Formulas that climb to the bound or hold, that may also fall or swing, and that lead a loop to
        // rest low whatever count comes in.
        const std::vector<const char*> climbing{"", "x+1", "x*2"};
        const std::vector<const char*> any{"", "x+1", "x-1", "x*2", "8-x", "floor(x/2)+1"};
        const std::vector<const char*> lower{"3", "min(x,3)", "floor(x/2)+1", "x-1", "floor(x/2)", "x*0+2"};
        const auto controlIntoC = [&] {
            const std::string from = anyControl();
            place("", false, Link(from, "c.count"));
        };
        switch (shape)
        {
        case ELoopsAcross::kRingThroughAForEach:
        {
            controlIntoC();
            const bool fromControl = m_numbers.OneIn(4);
            const std::string from = fromControl ? anyControl() : std::string("c.count");
            const std::string there = formula(fromControl ? climbing : any);
            place("c", true, Link(from, "d.count", there));
            const int back = m_numbers.Between(0, 2);
            const bool overD = m_numbers.OneIn(3);
            if (back == 0)
            {
                const std::string f = formula(any);
                place("d", overD, Link("d.count", "c.count", f));
            }
            else if (back == 1)
            {
                counted("e", kLoopsAcrossMaxCount);
                const std::string toE = formula(any);
                place("d", overD, Link("d.count", "e.count", toE));
                const std::string toC = formula(any);
                place("e", false, Link("e.count", "c.count", toC));
            }
            else
            {
                const std::string toR = formula(any);
                place("", false, Link("d.count", "r", toR));
                const std::string toC = formula(any);
                place("", false, Link("r", "c.count", toC));
            }
            break;
        }
        case ELoopsAcross::kForEachesSetEachOthersSource:
        {
            controlIntoC();
            const std::string there = formula(any);
            place("c", true, Link("c.count", "d.count", there));
            const std::string back = formula(any);
            place("d", true, Link("d.count", "c.count", back));
            break;
        }
        case ELoopsAcross::kForEachBesideARing:
        {
            if (m_numbers.OneIn(2))
                controlIntoC();
            const std::string there = formula(any);
            place("c", false, Link("c.count", "d.count", there));
            const std::string back = formula(any);
            place("d", false, Link("d.count", "c.count", back));
            const std::string from = anyControl();
            if (m_numbers.OneIn(3))
                place("c", true, MultiLink2(from + ";c.count", "c.count"));
            else
            {
                const std::string f = formula({"", "x+1"});
                place("c", true, Link(from, "c.count", f));
            }
            break;
        }
        case ELoopsAcross::kRestsBelowTheChange:
        {
            controlIntoC();
            const std::string there = formula(climbing);
            place("c", m_numbers.OneIn(3), Link("c.count", "d.count", there));
            const std::string back = formula(lower);
            place("d", m_numbers.OneIn(3), Link("d.count", "c.count", back));
            break;
        }
        case ELoopsAcross::kTwoWritersThroughALoop:
        {
            controlIntoC();
            const std::string intoRing = formula({"", "x+1"});
            place("c", false, Link("c.count", "k1.count", intoRing));
            // One link of the ring writes what does not depend on what it reads.
            const int held = m_numbers.Between(0, 3);
            for (int i = 0; i < 4; ++i)
            {
                const std::string from = "k" + std::to_string(i + 1);
                const std::string to = "k" + std::to_string((i + 1) % 4 + 1) + ".count";
                const std::string f = i == held ? formula({"x*0+2", "x*0+1", "3"}) : formula({"", "x+1", "x-1"});
                place(from, false, Link(from + ".count", to, f));
            }
            break;
        }
        case ELoopsAcross::kOwnCountBesideTheAudio:
        {
            counted("e", kLoopsAcrossMaxCount);
            params += R"(<PARAM id="v" min="0" max="1000"/>)";
            skin.heldByTheAudio = true;
            place("", false, Link("v", "k", "x*0+" + std::to_string(m_numbers.Between(1, 4))));
            controlIntoC();
            const std::string own = formula({"", "x+1", "x-1"});
            place("c", false, Link("k", "c.count", own));
            // Links among the three counts, at least one of them.
            const int links = m_numbers.Between(1, 31);
            if (links & 1)
                place("c", false, Link("c.count", "d.count"));
            if (links & 2)
                place("c", false, Link("c.count", "e.count", "min(x+1,5)"));
            if (links & 4)
                place("d", false, Link("d.count", "c.count", "floor(x/2)"));
            if (links & 8)
                place("d", false, Link("k", "e.count", "x-1"));
            if (links & 16)
                place("e", false, Link("e.count", "c.count", "floor(x/2)"));
            break;
        }
        }
        // Beside the loop, a value that follows the audio may hold a count of its own, or a control.
        if (!skin.heldByTheAudio && m_numbers.OneIn(3))
        {
            params += R"(<PARAM id="v" min="0" max="1000"/>)";
            skin.heldByTheAudio = true;
            const std::string held = skin.controls.size() == 3 && m_numbers.OneIn(2) ? "k" : "g.count";
            if (held == "g.count")
                counted("g", kLoopsAcrossMaxCount);
            place("", false, Link("v", held, "x*0+" + std::to_string(m_numbers.Between(1, 3))));
        }
        for (auto& [holder, forEach] : forEaches)
            PlaceAnywhere(root, std::move(forEach));

        WriteWithLinks(skin, root, params, InLinkOrder(top));
        return skin;
    }

    // `element` after the elements of each item of the collection `id`.
    void AppendToItemsOf(SElement& e, const std::string& id, const SElement& element)
    {
        if (e.name == "COLLECTION" && e.attributes.rfind(" id=\"" + id + "\"", 0) == 0)
        {
            e.children.push_back(element);
            return;
        }
        for (SElement& child : e.children)
            AppendToItemsOf(child, id, element);
    }

    // `element` among the elements of each item of the collection `id`.
    void InsertInItemsOf(SElement& e, const std::string& id, const SElement& element)
    {
        if (e.name == "COLLECTION" && e.attributes.rfind(" id=\"" + id + "\"", 0) == 0)
        {
            InsertAt(e, element);
            return;
        }
        for (SElement& child : e.children)
            InsertInItemsOf(child, id, element);
    }

    // A multi-link from the ';'-separated `from` to `to`, taking the larger or the smaller.
    SElement MultiLink2(const std::string& from, const std::string& to)
    {
        static const char* const muxes[] = {"max", "min"};
        return {"PARAM_MULTI_LINK",
                " from=\"" + from + "\" to=\"" + to + "\" mux_function=\"" + muxes[m_numbers.Between(0, 1)] + "\"",
                {},
                false,
                false};
    }

    // The links, each after those that write what it reads (they make no loop), otherwise in their order.
    static std::vector<SElement> InLinkOrder(std::vector<SElement> links)
    {
        const auto ends = [](const SElement& link, const char* name) {
            std::vector<std::string> values;
            const std::string key = std::string(" ") + name + "=\"";
            const size_t at = link.attributes.find(key);
            if (at == std::string::npos)
                return values;
            const size_t from = at + key.size();
            const std::string list = link.attributes.substr(from, link.attributes.find('"', from) - from);
            for (size_t start = 0; start <= list.size();)
            {
                const size_t end = std::min(list.find(';', start), list.size());
                values.push_back(list.substr(start, end - start));
                start = end + 1;
            }
            return values;
        };
        std::vector<SElement> ordered;
        while (!links.empty())
        {
            size_t next = 0;
            for (size_t i = 0; i < links.size(); ++i)
            {
                const std::vector<std::string> reads = ends(links[i], "from");
                const bool ready = std::none_of(links.begin(), links.end(), [&](const SElement& other) {
                    const std::vector<std::string> writes = ends(other, "to");
                    return &other != &links[i] && std::any_of(reads.begin(), reads.end(), [&](const std::string& read) {
                               return std::find(writes.begin(), writes.end(), read) != writes.end();
                           });
                });
                if (ready)
                {
                    next = i;
                    break;
                }
            }
            ordered.push_back(std::move(links[next]));
            links.erase(links.begin() + static_cast<long>(next));
        }
        // The audio's link writes last: what it asks for anew at every refresh is what the build ends
        // with, so that the skin is at rest between the audio's steps.
        std::stable_partition(ordered.begin(), ordered.end(),
                              [](const SElement& link) { return link.attributes.rfind(R"( from="v")", 0) != 0; });
        return ordered;
    }

    // The values that the links of a skin of links of any shape join: which write which, so that a new
    // link makes no loop (but the items' own count's, from the controls) and a connection joins two
    // values that nothing else reads or writes.
    class STopologyGraph
    {
    public:
        static constexpr const char* kKept = "$ci$.s";

        explicit STopologyGraph(std::vector<std::string> roots) : m_roots(std::move(roots)) {}

        // A link from `from` (and from `standsBy`, where its item stands by that count) to `to`; false,
        // adding nothing, where it would make a loop or touch a connected value.
        bool Add(const std::vector<std::string>& from, const std::string& standsBy, const std::string& to)
        {
            if (m_connected.count(to) != 0)
                return false;
            std::vector<std::string> sources = from;
            if (!standsBy.empty())
                sources.push_back(standsBy);
            // The items of "c" may write its count from the controls alone, and then alone: which of the
            // items and the other writers writes last depends on when each item is built.
            const bool ownCount = !standsBy.empty() && to == standsBy;
            if (m_ownCounts.count(to) != 0 || (ownCount && (!FromRootsAlone(from) || Written(to))))
                return false;
            // What the links of items write, no other link writes: which writes last depends on when
            // each item is built.
            if (m_writtenByItems.count(to) != 0 || (!standsBy.empty() && Written(to)))
                return false;
            // What an item keeps, one link writes: the item's links write it only where their sources
            // change, so of two the one whose source changed last would win, where the build has the
            // one written last win.
            if (to == kKept && Written(to))
                return false;
            for (const std::string& source : sources)
            {
                if (m_connected.count(source) != 0)
                    return false;
                if (source != to && Reaches(to, source))
                    return false;
            }
            for (const std::string& source : sources)
                if (source != to)
                    m_edges.emplace(source, to);
            if (ownCount)
                m_ownCounts.insert(to);
            if (!standsBy.empty())
                m_writtenByItems.insert(to);
            return true;
        }
        // A connection between `first` and `second`, which nothing reads or writes yet, nor will. In
        // items, between two values outside them: each item's would join its own value to the one they
        // share.
        bool Connect(const std::string& first, const std::string& second, const std::string& standsBy)
        {
            for (const std::string& end : {first, second})
                if (m_connected.count(end) != 0 || Touched(end) || end == standsBy || end == kKept)
                    return false;
            m_connected.insert(first);
            m_connected.insert(second);
            return true;
        }
        // A link placed before the graph was made: "at the top: <PARAM_LINK from=... to=...>".
        void Note(const std::string& line)
        {
            const auto attribute = [&line](const char* name) {
                const std::string key = std::string(name) + "=\"";
                const size_t at = line.find(key);
                if (at == std::string::npos)
                    return std::string();
                const size_t from = at + key.size();
                return line.substr(from, line.find('"', from) - from);
            };
            m_edges.emplace(attribute("from"), attribute("to"));
        }

    private:
        bool FromRootsAlone(const std::vector<std::string>& from) const
        {
            return std::all_of(from.begin(), from.end(), [this](const std::string& source) {
                return std::find(m_roots.begin(), m_roots.end(), source) != m_roots.end();
            });
        }
        bool Written(const std::string& value) const
        {
            for (const auto& [from, to] : m_edges)
                if (to == value)
                    return true;
            return false;
        }
        bool Touched(const std::string& value) const
        {
            for (const auto& [from, to] : m_edges)
                if (from == value || to == value)
                    return true;
            return false;
        }
        bool Reaches(const std::string& from, const std::string& to) const
        {
            std::vector<std::string> queue{from};
            std::set<std::string> seen{from};
            while (!queue.empty())
            {
                const std::string at = queue.back();
                queue.pop_back();
                if (at == to)
                    return true;
                const auto next = m_edges.equal_range(at);
                for (auto it = next.first; it != next.second; ++it)
                    if (seen.insert(it->second).second)
                        queue.push_back(it->second);
            }
            return false;
        }

        std::vector<std::string> m_roots;
        std::multimap<std::string, std::string> m_edges;
        std::set<std::string> m_connected;
        std::set<std::string> m_ownCounts;
        std::set<std::string> m_writtenByItems;
    };

    // A formula whose values are whole numbers.
    std::string TopologyFormula()
    {
        static const char* const formulas[] = {"", "x+1", "8-x", "x*2", "x-2"};
        return formulas[m_numbers.Between(0, 4)];
    }

    static constexpr int kTopologyMaxCount = 6;
    static constexpr int kLoopsAcrossMaxCount = 8;

    const std::string& AnyName(const std::vector<std::string>& names)
    {
        return names[static_cast<size_t>(m_numbers.Between(0, static_cast<int>(names.size()) - 1))];
    }

    // "v", which the audio sets anew as time passes.
    static void AddAudio(SGeneratedSkin& skin, std::string& params)
    {
        skin.heldByTheAudio = true;
        params += R"(<PARAM id="v" min="0" max="1000"/>)";
    }

    // The value an item of "c" keeps, "$ci$.s", that the user sets: shown as a text and as the opacity of a
    // picture.
    SElement ValueOfAnItem()
    {
        SElement value{"COLUMN", Spacings(), {}, true, false};
        value.children.push_back(
            {"PARAM", R"( id="$ci$.s" min="0" max="8" default="2" persistent="true")", {}, false, false});
        value.children.push_back({"PARAM_TEXT",
                                  R"( param_id="$ci$.s" content="{value}" value_format=".1" width="24" height="12")",
                                  {}, false, false});
        SElement picture = Picture("$ci$.pic");
        value.children.push_back(std::move(picture));
        value.children.push_back(Link("$ci$.s", "$ci$.pic.opacity", "x/8"));
        if (m_numbers.OneIn(2))
            std::swap(value.children[1], value.children[2]);
        return value;
    }

    // The persistent parameter `id`, from 0 to `max`, that a user sets: the skin is written at its value.
    static void AddControl(SGeneratedSkin& skin, std::string& params, const char* id, int max)
    {
        params += std::string("<PARAM id=\"") + id + "\" min=\"0\" max=\"" + std::to_string(max) + "\" default=\"@" +
                  id + "@\" persistent=\"true\"/>";
        skin.controls.push_back({id, 0, max});
    }

    // "v", which the audio sets anew at every refresh, holding the count of "c" through a link whose
    // formula does not depend on it.
    SElement HeldByTheAudio(SGeneratedSkin& skin, std::string& params)
    {
        skin.heldByTheAudio = true;
        params += R"(<PARAM id="v" min="0" max="1000"/>)";
        return Link("v", "c.count", "x*0+" + std::to_string(m_numbers.Between(1, 3)));
    }

    // The count of "c" held by the audio, or set by the control "n" (0 to `max`).
    SElement CountHeldOrSet(SGeneratedSkin& skin, std::string& params, int max)
    {
        if (m_numbers.OneIn(2))
            return HeldByTheAudio(skin, params);
        AddControl(skin, params, "n", max);
        return Link("n", "c.count");
    }

    // A multi-link from the ';'-separated `from` to `to`, through a mux function the seed chooses.
    SElement MultiLink(const std::string& from, const std::string& to)
    {
        // (As XML writes them: "<", "<=", ">", ">=".)
        static const char* const muxes[] = {"max", "min", "mean", "-min", "&lt;", "&lt;=", "&gt;", "&gt;=", "="};
        return {"PARAM_MULTI_LINK",
                " from=\"" + from + "\" to=\"" + to + "\" mux_function=\"" + muxes[m_numbers.Between(0, 8)] + "\"",
                {},
                false,
                false};
    }

    // "c", written at `count` (at most `maxCount`, unless 0), of a widget or two or a table row an item,
    // somewhere among the groups; a link from its count to that of "d" with `formula` among the items'
    // elements, where one is given.
    void PlaceItemsOfC(SElement& root, const std::string& count, int maxCount, const char* formula)
    {
        std::vector<SGroup> groups;
        Groups(root, groups);
        const SGroup where = AnyOf(groups);
        SElement c{"COLLECTION", R"( id="c" count=")" + count + R"(" item_name="ci")", {}, false, false};
        if (maxCount > 0)
            c.attributes += " max_count=\"" + std::to_string(maxCount) + "\"";
        if (where.inTable && m_numbers.OneIn(2))
            c.children.push_back(TableRow(2, true));
        else
        {
            const int widgets = m_numbers.Between(1, 2);
            for (int i = 0; i < widgets; ++i)
                c.children.push_back(Node(2, true));
        }
        if (formula != nullptr)
            AddLink(c, "d", formula);
        InsertAt(*where.group, std::move(c));
    }

    // `element` among the elements of each item of "c".
    void InsertInItemsOfC(SElement& e, const SElement& element)
    {
        if (e.name == "COLLECTION" && e.attributes.rfind(R"( id="c")", 0) == 0)
        {
            InsertAt(e, element);
            return;
        }
        for (SElement& child : e.children)
            InsertInItemsOfC(child, element);
    }

    SElement ForEachOverC()
    {
        SElement forEach{"FOREACH", R"( collection_id="c" item_name="f")", {}, false, false};
        forEach.children.push_back(Widget());
        return forEach;
    }

    // A picture the skin's links write to, placed as any other.
    SElement Picture(const char* id)
    {
        SElement picture{"IMAGE", std::string(" id=\"") + id + "\" image=\"" + kImages[m_numbers.Between(0, 3)] + "\"",
                         {}, false, false};
        picture.attributes += Placement(true, true);
        return picture;
    }

    void PlaceAnywhere(SElement& root, SElement element)
    {
        std::vector<SGroup> groups;
        Groups(root, groups);
        InsertAt(*AnyOf(groups).group, std::move(element));
    }

    void PlaceCountedByLink(SElement& root, const char* id, const char* maxCount = nullptr)
    {
        std::vector<SGroup> groups;
        Groups(root, groups);
        const SGroup where = AnyOf(groups);
        SElement counted = CountedByLink(id, where.inTable);
        if (maxCount != nullptr)
        {
            const std::string written = R"(max_count="16")";
            counted.attributes.replace(counted.attributes.find(written), written.size(),
                                       std::string("max_count=\"") + maxCount + "\"");
        }
        InsertAt(*where.group, std::move(counted));
    }

    // The elements in an order the seed chooses.
    template <class T>
    void Shuffle(std::vector<T>& elements)
    {
        for (size_t i = elements.size(); i > 1; --i)
        {
            const int other = m_numbers.Between(0, static_cast<int>(i) - 1);
            std::swap(elements[i - 1], elements[static_cast<size_t>(other)]);
        }
    }

    // A link from the count of "c" to that of the collection `to`, among the items' elements.
    void AddLink(SElement& holder, const char* to, const std::string& formula)
    {
        InsertAt(holder, Link("c.count", std::string(to) + ".count", formula));
    }

    // A PARAM_LINK, with its formula where it has one.
    static SElement Link(const std::string& from, const std::string& to, const std::string& formula = "")
    {
        std::string attributes = " from=\"" + from + "\" to=\"" + to + "\"";
        if (!formula.empty())
            attributes += " formula=\"" + formula + "\"";
        return {"PARAM_LINK", attributes, {}, false, false};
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

    // The skin element with its attributes and a few groups and widgets.
    SElement Root()
    {
        SElement root{"SKIN", RootAttributes(), {}, true, false};
        const int count = m_numbers.Between(1, 3);
        for (int i = 0; i < count; ++i)
            root.children.push_back(Node(1, false));
        return root;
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
        static const char* const words[] = {"omicron", "ab", "wide words wrap here", "x", "delta kappa"};
        SElement e;
        if (m_numbers.OneIn(2))
        {
            e.name = "IMAGE";
            e.attributes = std::string(R"( image=")") + kImages[m_numbers.Between(0, 3)] + "\"";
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

namespace
{
// The value of the attribute `name` in an element's attributes, "" where it has none.
std::string AttributeOf(const std::string& attributes, const char* name)
{
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = attributes.find(key);
    if (at == std::string::npos)
        return "";
    const size_t from = at + key.size();
    return attributes.substr(from, attributes.find('"', from) - from);
}

std::vector<std::string> SplitAtSemicolons(const std::string& list)
{
    std::vector<std::string> parts;
    for (size_t start = 0; start <= list.size();)
    {
        const size_t end = std::min(list.find(';', start), list.size());
        parts.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Reads the formulas of the generated skins: a sum of products of numbers, x, parenthesised formulas
// and calls of min, max and floor.
class CFormulaReader
{
public:
    CFormulaReader(const std::string& text, double x) : m_text(text), m_x(x) {}

    bool Read(double& y)
    {
        y = Sum();
        Spaces();
        return m_ok && m_at == m_text.size();
    }

private:
    double Sum()
    {
        double value = Product();
        for (Spaces(); m_ok && m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'); Spaces())
        {
            const char op = m_text[m_at++];
            const double next = Product();
            value = op == '+' ? value + next : value - next;
        }
        return value;
    }

    double Product()
    {
        double value = Factor();
        for (Spaces(); m_ok && m_at < m_text.size() && (m_text[m_at] == '*' || m_text[m_at] == '/'); Spaces())
        {
            const char op = m_text[m_at++];
            const double next = Factor();
            value = op == '*' ? value * next : value / next;
        }
        return value;
    }

    double Factor()
    {
        Spaces();
        if (m_at >= m_text.size())
            return Fail();
        const char c = m_text[m_at];
        if (c == '-')
        {
            ++m_at;
            return -Factor();
        }
        if (c == '(')
        {
            ++m_at;
            const double value = Sum();
            return Expect(')') ? value : Fail();
        }
        if ((c >= '0' && c <= '9') || c == '.')
        {
            size_t end = m_at;
            while (end < m_text.size() && ((m_text[end] >= '0' && m_text[end] <= '9') || m_text[end] == '.'))
                ++end;
            const double value = std::strtod(m_text.substr(m_at, end - m_at).c_str(), nullptr);
            m_at = end;
            return value;
        }
        size_t end = m_at;
        while (end < m_text.size() && m_text[end] >= 'a' && m_text[end] <= 'z')
            ++end;
        const std::string name = m_text.substr(m_at, end - m_at);
        m_at = end;
        if (name == "x")
            return m_x;
        if (!Expect('('))
            return Fail();
        const double first = Sum();
        if (name == "floor")
            return Expect(')') ? std::floor(first) : Fail();
        if ((name != "min" && name != "max") || !Expect(','))
            return Fail();
        const double second = Sum();
        if (!Expect(')'))
            return Fail();
        return name == "min" ? std::min(first, second) : std::max(first, second);
    }

    bool Expect(char c)
    {
        Spaces();
        if (m_at < m_text.size() && m_text[m_at] == c)
        {
            ++m_at;
            return true;
        }
        return false;
    }

    void Spaces()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ')
            ++m_at;
    }

    double Fail()
    {
        m_ok = false;
        return 0.0;
    }

    const std::string& m_text;
    double m_x;
    size_t m_at = 0;
    bool m_ok = true;
};
} // namespace

std::vector<SSkinLink> LinksOf(const std::string& text)
{
    std::vector<SSkinLink> links;
    // The collections and FOREACHes open around the element read: what holds it, whether a FOREACH.
    struct SHolder
    {
        std::string id;
        bool forEach;
        std::string itemName;
    };
    std::vector<SHolder> holders;
    for (size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
    {
        const size_t end = text.find('>', at);
        if (end == std::string::npos)
            break;
        std::string element = text.substr(at + 1, end - at - 1);
        if (element.empty())
            continue;
        if (element[0] == '/')
        {
            const std::string name = element.substr(1);
            if ((name == "COLLECTION" || name == "FOREACH") && !holders.empty())
                holders.pop_back();
            continue;
        }
        const bool closed = element.back() == '/';
        if (closed)
            element.pop_back();
        const size_t space = std::min(element.find(' '), element.size());
        const std::string name = element.substr(0, space);
        const std::string attributes = element.substr(space);
        if (name == "COLLECTION" || name == "FOREACH")
        {
            if (!closed)
                holders.push_back({AttributeOf(attributes, name == "COLLECTION" ? "id" : "collection_id"),
                                   name == "FOREACH", AttributeOf(attributes, "item_name")});
            continue;
        }
        SSkinLink link;
        if (name == "PARAM_LINK")
            link.kind = SSkinLink::EKind::kLink;
        else if (name == "PARAM_MULTI_LINK")
            link.kind = SSkinLink::EKind::kMultiLink;
        else if (name == "PARAM_CONNECTION")
            link.kind = SSkinLink::EKind::kConnection;
        else
            continue;
        if (!holders.empty())
        {
            link.holder = holders.back().id;
            link.inForEach = holders.back().forEach;
            link.itemName = holders.back().itemName;
        }
        if (link.kind == SSkinLink::EKind::kConnection)
        {
            link.from = {AttributeOf(attributes, "id1")};
            link.to = AttributeOf(attributes, "id2");
        }
        else
        {
            link.from = SplitAtSemicolons(AttributeOf(attributes, "from"));
            link.to = AttributeOf(attributes, "to");
        }
        link.formula = AttributeOf(attributes, "formula");
        link.mux = AttributeOf(attributes, "mux_function");
        link.text = text.substr(at, end - at + 1);
        links.push_back(std::move(link));
    }
    return links;
}

std::map<std::string, int> BoundsOf(const std::string& text)
{
    std::map<std::string, int> bounds;
    for (size_t at = text.find("<COLLECTION "); at != std::string::npos; at = text.find("<COLLECTION ", at + 1))
    {
        const std::string attributes = text.substr(at + 11, text.find('>', at) - at - 11);
        const std::string bound = AttributeOf(attributes, "max_count");
        if (!bound.empty())
            bounds[AttributeOf(attributes, "id")] = std::atoi(bound.c_str());
    }
    return bounds;
}

std::vector<std::string> ParamsOf(const std::string& text)
{
    std::vector<std::string> ids;
    for (size_t at = text.find("<PARAM "); at != std::string::npos; at = text.find("<PARAM ", at + 1))
        ids.push_back(AttributeOf(text.substr(at + 6, text.find('>', at) - at - 6), "id"));
    return ids;
}

bool Evaluate(const std::string& formula, double x, double& y)
{
    if (formula.empty())
    {
        y = x;
        return true;
    }
    return CFormulaReader(formula, x).Read(y);
}

std::string AtValues(std::string text, const SSkinValues& values)
{
    char valueText[32];
    std::snprintf(valueText, sizeof valueText, "%g", static_cast<double>(values.value));
    std::vector<std::pair<std::string, std::string>> marks{{"@C@", std::to_string(values.count)},
                                                           {"@V@", valueText},
                                                           {"@M@", std::to_string(values.innerCount)},
                                                           {"@K@", std::to_string(values.writtenCount)},
                                                           {"@S@", std::to_string(values.standing)}};
    for (const auto& [id, value] : values.controls)
        marks.emplace_back("@" + id + "@", std::to_string(value));
    for (const auto& [mark, replacement] : marks)
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
            text.replace(at, mark.size(), replacement);
    return text;
}
} // namespace OrvakTest
