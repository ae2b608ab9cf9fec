/*
 * Converts between the bytes of a compound file and a tree of elements, with libgsf handling the
 * format. Decode reads the whole tree into memory recursively, and Encode writes a tree out in the
 * same way. Both start the library first. During Decode a pointer local to the thread tells the
 * log handler where to note a complaint, and one complaint is enough to discard the tree.
 */
#include "platform/com/internal/compound_format.h"

#include <gsf/gsf.h>

#include <mutex>

#include "platform/rtl/scope.h"

namespace qx::compound {
namespace {

struct Unref {
    void operator()(void* object) const { g_object_unref(object); }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, Unref>;

/// libgsf steps over much of the damage that it meets, and only logs it. Saving such a file again would lose what was
/// stepped over, so while this thread decodes, a logged complaint is a failure.
thread_local bool* complained = nullptr;

void OnLog(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer) {
    if (complained) {
        *complained = true;
    } else {
        g_log_default_handler(domain, level, message, nullptr);
    }
}

void StartLibrary() {
    static std::once_flag started;
    std::call_once(started, [] {
        gsf_init();
        for (const char* domain : {"libgsf", "libgsf:msole"}) {
            g_log_set_handler(domain, GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL), OnLog, nullptr);
        }
    });
}

/// `room` is what the file can still hold: streams that claim more are made up.
bool ReadStream(GsfInput* input, Element& stream, gsf_off_t& room) {
    const gsf_off_t size = gsf_input_size(input);
    // The budget is shared by the whole tree: in a file of 4096 bytes, two streams that claim 3000
    // each fail at the second, with 1096 left, before its memory is allocated.
    if (size < 0 || size > room) return false;
    room -= size;
    stream.bytes.resize(size);
    return size == 0 || gsf_input_read(input, size, reinterpret_cast<guint8*>(stream.bytes.data()));
}

bool ReadStorage(GsfInfile* input, Element& storage, gsf_off_t& room) {
    gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(input), reinterpret_cast<guint8*>(&storage.class_id));
    for (int i = 0, count = gsf_infile_num_children(input); i < count; ++i) {
        const char* name = gsf_infile_name_by_index(input, i);
        const GObjectPtr<GsfInput> child(gsf_infile_child_by_index(input, i));
        // The root has depth 0, and a file with anything inside a storage at depth 512 is refused,
        // which bounds the recursion.
        if (!name || !*name || !child || storage.depth == kDeepestNesting) return false;
        GsfInfile* folder = GSF_INFILE(child.get());
        // libgsf gives a negative child count for a stream and 0 or more for a storage, even an
        // empty one.
        const auto element =
            std::make_shared<Element>(Element{name, gsf_infile_num_children(folder) >= 0, storage.depth + 1});
        const bool read =
            element->is_storage ? ReadStorage(folder, *element, room) : ReadStream(child.get(), *element, room);
        // The insertion fails when TextLess finds the name equal to a sibling's, and the file then
        // counts as damaged.
        if (!read || !storage.children.emplace(name, element).second) return false;
    }
    return true;
}

bool WriteAndClose(const Element& element, GsfOutput* output) {
    bool written =
        element.is_storage
            ? gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(output),
                                             reinterpret_cast<const guint8*>(&element.class_id))
            : gsf_output_write(output, element.bytes.size(), reinterpret_cast<const guint8*>(element.bytes.data()));
    for (const auto& [name, child] : element.children) {
        const GObjectPtr<GsfOutput> part(gsf_outfile_new_child(GSF_OUTFILE(output), name.c_str(), child->is_storage));
        // The recursive call stands before the old result so that parts after a failed one are
        // still written and closed.
        written = part && WriteAndClose(*child, part.get()) && written;
    }
    // Closed whether or not the writing worked, and after the children, which belong inside it.
    return gsf_output_close(output) && written;
}

}  // namespace

std::shared_ptr<Element> Decode(std::string_view file) {
    StartLibrary();
    bool damaged = false;
    const ScopedValue<bool*> listening(complained, &damaged);
    gsf_off_t room = std::ssize(file);
    // The input borrows the caller's bytes, FALSE meaning that libgsf must not free them. The tree
    // holds copies and may outlive them.
    const GObjectPtr<GsfInput> source(gsf_input_memory_new(reinterpret_cast<const guint8*>(file.data()), room, FALSE));
    const GObjectPtr<GsfInfile> input(gsf_infile_msole_new(source.get(), nullptr));
    auto root = std::make_shared<Element>();
    const bool read = input && gsf_infile_num_children(input.get()) >= 0 && ReadStorage(input.get(), *root, room);
    return read && !damaged ? root : nullptr;
}

std::string Encode(const Element& root) {
    StartLibrary();
    const GObjectPtr<GsfOutput> sink(gsf_output_memory_new());
    const GObjectPtr<GsfOutfile> output(gsf_outfile_msole_new(sink.get()));
    if (!output || !WriteAndClose(root, GSF_OUTPUT(output.get())) || gsf_output_error(sink.get())) return {};
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.get()));
    // The string copies the bytes, because the sink owns them and goes away on return.
    return {reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(gsf_output_size(sink.get()))};
}

}  // namespace qx::compound
