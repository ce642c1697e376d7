/*
 * Advises the kernel to let go of the embedded files' pages, leaving out the partly filled ones at
 * either edge, which other data may share.
 */
#include "platform/readers/embedded.h"

#include <sys/mman.h>
#include <unistd.h>

void DropEmbeddedPages()
{
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    for (const auto& file : EmbeddedFiles()) {
        // From the first page boundary inside the file, whole pages only.
        const std::size_t skip = (page - reinterpret_cast<std::uintptr_t>(file.Bytes.data()) % page) % page;
        // Too short to hold a whole page.
        if (file.Bytes.size() < skip + page)
            continue;
        auto* first = const_cast<std::uint8_t*>(file.Bytes.data() + skip);
        madvise(first, (file.Bytes.size() - skip) / page * page, MADV_DONTNEED);
    }
}
