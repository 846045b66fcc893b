/*
 * Runs the blocks at once in StartBlocks, queueing a row of outputs where one is asked for;
 * TakeRow hands the rows back oldest first.
 */
#include "Host/IHostedAnalyser.h"

#include <utility>

namespace Host
{
void IHostedAnalyser::StartBlocks(const CBlocks& blocks)
{
    const float* left = blocks.left;
    const float* right = blocks.right;
    int row = 0;
    for (int i = 0; i < blocks.count; left += blocks.frames[i], right += blocks.frames[i], ++i)
    {
        RenderBlock(left, right, blocks.frames[i]);
        // `rows` ascends, so one cursor is enough: {1, 3} reads after blocks 1 and 3.
        if (row < blocks.rowCount && blocks.rows[row] == i)
        {
            ++row;
            ReadOutputs(m_rows.emplace_back());
        }
    }
}

void IHostedAnalyser::TakeRow(std::vector<COutputValue>& values)
{
    // With nothing queued, the outputs are read as they stand.
    if (m_rows.empty())
    {
        ReadOutputs(values);
        return;
    }
    values = std::move(m_rows.front());
    m_rows.pop_front();
}
} // namespace Host
