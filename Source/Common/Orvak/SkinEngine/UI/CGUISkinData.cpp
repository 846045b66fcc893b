#include "Orvak/SkinEngine/UI/CGUISkinData.h"

#include "Orvak/GUI/CResourcesManager.h"
#include "Orvak/GUI/IChildCreate.h"
#include "Orvak/GUI/ILightWidget.h"
#include "Orvak/Graphics/CFont.h"
#include "Orvak/Graphics/CPictureBudget.h"
#include "Orvak/Graphics/CTextDrawer.h"
#include "Orvak/Layout/CGroupLayoutCell.h"
#include "Orvak/Layout/CLayoutCell.h"
#include "Orvak/Layout/CLayoutOptions.h"
#include "Orvak/Layout/ILayoutCell.h"
#include "Orvak/Layout/ITableLayoutRow.h"
#include "Orvak/SkinEngine/UI/CSkinBudget.h"
#include "Orvak/SkinEngine/UI/CSkinUIElementsHandler.h"
#include "Orvak/SkinEngine/UI/ISkinWidgetOpenList.h"

#include <algorithm>

namespace Orvak::SkinEngine
{
CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker,
                           Core::IMessageLog* log)
    : m_model(timerProvider, threadInvoker, log),
      m_outOfLayout(std::make_unique<Layout::CGroupLayoutCell>(0, 0, 0, 0, 0, Layout::kColumnLayout)),
      m_budget(std::make_shared<CSkinBudget>())
{
    m_outOfLayout->SetDisplay(false);
}

CGUISkinData::~CGUISkinData()
{
    Unload();
}

void CGUISkinData::AddFontFile(const char* path)
{
    m_fontFiles.emplace_back(path);
}

Graphics::CPictureBudget& CGUISkinData::GetPictureBudget()
{
    return m_budget->GetPictures();
}

bool CGUISkinData::CountWidget()
{
    ++m_widgetsCounted;
    return m_budget->TakeWidget();
}

void CGUISkinData::AddWidget(GUI::IChildCreate* widget)
{
    if (widget != nullptr)
        m_widgets.push_back(widget);
}

void CGUISkinData::AddLightWidget(GUI::ILightWidget* widget)
{
    if (widget != nullptr)
        m_lightWidgets.push_back(widget);
}

void CGUISkinData::AddLayoutCell(Layout::ILayoutCell* cell)
{
    // Listed once, as it is deleted once at unload; found without walking the list, which holds a cell
    // for each of the skin's widgets.
    if (cell != nullptr && m_listedCells.insert(cell).second)
        m_layoutCells.push_back(cell);
}

void CGUISkinData::AddCellOutOfLayout(Layout::ILayoutCell* cell)
{
    if (cell == nullptr)
        return;
    (void)m_outOfLayout->AddCell(cell, Layout::CLayoutOptions(), false);
    AddLayoutCell(cell);
}

void CGUISkinData::AddTableRow(Layout::ITableLayoutRow* row)
{
    if (row != nullptr)
        m_tableRows.push_back(row);
}

void CGUISkinData::AddConnection(Core::IDisconnect* connection)
{
    if (connection != nullptr)
        m_connections.push_back(connection);
}

void CGUISkinData::AddCapture(Core::IConstCapture* capture)
{
    if (capture == nullptr)
        return;
    m_captures.push_back(capture);
    capture->GetCaptureEventProvider().AddListener(m_capturedCommand);
    capture->GetReleaseEventProvider().AddListener(m_releasedCommand);
}

void CGUISkinData::StopFollowing(Core::IConstCapture& capture)
{
    capture.GetCaptureEventProvider().RemoveListener(m_capturedCommand);
    capture.GetReleaseEventProvider().RemoveListener(m_releasedCommand);
}

void CGUISkinData::RemoveCapture(Core::IConstCapture* capture)
{
    const auto removed = std::remove(m_captures.begin(), m_captures.end(), capture);
    if (removed == m_captures.end())
        return;
    m_captures.erase(removed, m_captures.end());
    StopFollowing(*capture);
}

void CGUISkinData::OnControlCaptured()
{
    if (m_captureCount++ == 0)
        m_captureStarted.Notify();
}

void CGUISkinData::OnControlReleased()
{
    if (m_captureCount <= 0)
        return;
    if (--m_captureCount == 0)
        m_captureReleased.Notify();
}

void CGUISkinData::Reset()
{
    // Every text shown goes to a placeholder below, on its way out: none is measured.
    const Graphics::CTextDrawer::CClosing closing;
    // A group that keeps its place while its cells go (a collection's, for its items) is laid out once,
    // not once for every cell taken out of it.
    const Layout::CLayoutBatch layout;
    // The model's objects stay until Unload resets the model, so that every connection below moves its
    // widget to a placeholder before the object it showed goes.
    m_model.Clear();
    for (auto it = m_layoutCells.rbegin(); it != m_layoutCells.rend(); ++it)
        (*it)->RemoveFromParent();
    for (auto it = m_lightWidgets.rbegin(); it != m_lightWidgets.rend(); ++it)
        (*it)->SetParent(nullptr, 1);
    std::vector<Core::IDisconnect*> connections;
    connections.swap(m_connections);
    for (Core::IDisconnect* connection : connections)
    {
        connection->Disconnect();
        delete connection;
    }
}

void CGUISkinData::Unload()
{
    const Graphics::CTextDrawer::CClosing closing;
    const Layout::CLayoutBatch layout;
    for (Core::IConstCapture* capture : m_captures)
        StopFollowing(*capture);
    m_captures.clear();
    m_captureCount = 0;
    Reset();
    m_model.Reset();
    while (!m_layoutCells.empty())
    {
        delete m_layoutCells.back();
        m_layoutCells.pop_back();
    }
    m_listedCells.clear();
    while (!m_tableRows.empty())
    {
        Layout::ITableLayoutRow* row = m_tableRows.back();
        m_tableRows.pop_back();
        row->Remove();
    }
    while (!m_widgets.empty())
    {
        delete m_widgets.back();
        m_widgets.pop_back();
    }
    while (!m_lightWidgets.empty())
    {
        delete m_lightWidgets.back();
        m_lightWidgets.pop_back();
    }
    {
        // Withdrawn together: the faces on offer are rebuilt once, not once a file.
        const Graphics::CFontFileBatch batch;
        for (const Core::CCharString& path : m_fontFiles)
            Graphics::UnloadFontFile(path.GetString());
    }
    m_fontFiles.clear();
    if (m_ownsBudget)
        m_budget->Clear();
    else
        m_budget->ReleaseWidgets(m_widgetsCounted);
    m_widgetsCounted = 0;
}

void CGUISkinData::OpenItemsChange()
{
    m_itemChanges.push_back(std::make_unique<Layout::CLayoutBatch>());
}

void CGUISkinData::CloseItemsChange()
{
    if (!m_itemChanges.empty())
        m_itemChanges.pop_back();
}

bool CGUISkinData::IsEmpty() const
{
    return m_widgets.empty() && m_lightWidgets.empty() && m_layoutCells.empty() && m_tableRows.empty() &&
           m_fontFiles.empty() && m_captures.empty() && m_connections.empty();
}

void CGUISkinData::RemovePendingOpens(ISkinWidgetOpenList* openList)
{
    if (openList == nullptr)
        return;
    for (GUI::IChildCreate* widget : m_widgets)
        openList->Remove(widget);
}

void CGUISkinData::ActivateLayout()
{
    // A group activates what it holds too: nested cells are visited once for each group around them
    // that the skin data made, which is the depth of the item's content, not its breadth.
    for (Layout::ILayoutCell* cell : m_layoutCells)
        if (!cell->IsLayoutActive())
            cell->SetLayoutActive(true);
}

std::unique_ptr<ISkinUI> CGUISkinData::CreateSkinData(System::ITimerProvider* timerProvider,
                                                      System::IThreadInvoker* threadInvoker)
{
    auto skinData = std::make_unique<CGUISkinData>(timerProvider, threadInvoker, nullptr);
    skinData->SetElementsExtension(m_extension);
    skinData->m_budget = m_budget;
    skinData->m_ownsBudget = false;
    return skinData;
}

std::unique_ptr<ISkinUIElementsHandler> CGUISkinData::CreateElementsHandler(CoreUtilities::CMemMessageLog& log,
                                                                            CSkinParser& parser, ISkinUI& skinData,
                                                                            ISkinUI& parent)
{
    auto* itemData = dynamic_cast<CGUISkinData*>(&skinData);
    auto* parentData = dynamic_cast<CGUISkinData*>(&parent);
    if (itemData == nullptr || parentData == nullptr)
        return nullptr;
    return std::make_unique<CSkinUIElementsHandler>(&log, &parser, *itemData, &GUI::CResourcesManager::GetInstance(),
                                                    parentData);
}
} // namespace Orvak::SkinEngine
