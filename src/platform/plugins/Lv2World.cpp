/*
 * Builds a lilv world from the bundles on a search path and turns what it holds into plain Qt
 * values. The constructor loads the manifests one bundle at a time, screening each with serd
 * before lilv sees it. Queries then go through Private, which finds a plug-in by URI and copies
 * its description into an Lv2Plugin, port by port. Presets are listed and numbered by presets(),
 * and presetValues() relies on that numbering to find the one it reads. The search path override
 * is shared by the whole process and guarded by a mutex.
 */
#include "Lv2World.h"

#include "pluginrecords/AudioPluginError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <lilv/lilv.h>
#include <lv2/atom/atom.h>
#include <lv2/core/lv2.h>
#include <lv2/presets/presets.h>
#include <lv2/urid/urid.h>
#include <serd/serd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr const char* unitsUnit = "http://lv2plug.in/ns/extensions/units#unit";
constexpr const char* unitsSymbol = "http://lv2plug.in/ns/extensions/units#symbol";
constexpr const char* rdfsLabel = "http://www.w3.org/2000/01/rdf-schema#label";
constexpr const char* rdfsSeeAlso = "http://www.w3.org/2000/01/rdf-schema#seeAlso";
constexpr const char* rdfValue = "http://www.w3.org/1999/02/22-rdf-syntax-ns#value";
constexpr const char* rdfType = "http://www.w3.org/1999/02/22-rdf-syntax-ns#type";

// Guards overridePath, which worlds on different threads may read while they are being made.
std::mutex overrideMutex;
std::optional<QString> overridePath;

// A node made by lilv_new_* or returned as owned, freed on scope exit.
struct Node {
    LilvNode* node = nullptr;
    explicit Node(LilvNode* owned) : node(owned) {}
    // The node may be null, as when a lookup finds nothing; lilv_node_free() ignores null.
    ~Node() { lilv_node_free(node); }
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    operator const LilvNode*() const { return node; }
};

// A null node gives a null QString, so optional properties need no check at the call.
QString text(const LilvNode* node)
{
    return node ? QString::fromUtf8(lilv_node_as_string(node)) : QString();
}

// Integers count as well as floats, because Turtle reads a bound written as 1 as an integer and
// one written as 1.5 as a decimal. A missing node or one of another type, such as a string, gives
// no number.
std::optional<float> number(const LilvNode* node)
{
    if (node && (lilv_node_is_float(node) || lilv_node_is_int(node)))
        return lilv_node_as_float(node);
    return std::nullopt;
}

QString pathOfFileUri(const LilvNode* node)
{
    if (!node || !lilv_node_is_uri(node))
        return {};
    char* path = lilv_file_uri_parse(lilv_node_as_uri(node), nullptr);
    if (!path)
        return {};
    const QString result = QDir::cleanPath(QString::fromLocal8Bit(path));
    // lilv allocated the path, so it goes back through lilv_free() once the QString holds a copy.
    lilv_free(path);
    return result;
}

// A local Turtle file that reads to its end; lilv reads no other kind of file a description names.
bool readsAsTurtle(const LilvNode* file)
{
    if (!file || !lilv_node_is_uri(file))
        return false;
    const std::string uri = lilv_node_as_uri(file);
    if (uri.rfind("file:", 0) != 0 || uri.size() < 4 || uri.compare(uri.size() - 4, 4, ".ttl") != 0)
        return false;
    // No sinks are set: the statements are parsed and dropped, and only the final status matters.
    SerdReader* reader = serd_reader_new(SERD_TURTLE, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    // Without a sink of its own, serd prints each syntax error to stderr.
    serd_reader_set_error_sink(reader, [](void*, const SerdError*) { return SERD_SUCCESS; }, nullptr);
    const SerdStatus status = serd_reader_read_file(reader, reinterpret_cast<const uint8_t*>(uri.c_str()));
    serd_reader_free(reader);
    return status == SERD_SUCCESS;
}

// Whether a node of a Turtle file is this URI, written out or as a prefixed name.
bool isUri(const SerdEnv* env, const SerdNode* node, const char* uri)
{
    if (node->type == SERD_URI)
        return std::strcmp(reinterpret_cast<const char*>(node->buf), uri) == 0;
    if (node->type != SERD_CURIE)
        return false;
    // The expanded node is a new allocation that has to be freed here. Its buffer is null when the
    // prefix is unknown, which counts as no match.
    SerdNode expanded = serd_env_expand_node(env, node);
    const bool same = expanded.buf && std::strcmp(reinterpret_cast<const char*>(expanded.buf), uri) == 0;
    serd_node_free(&expanded);
    return same;
}

// Whether a manifest declares a plug-in without a URI ("[] a lv2:Plugin"). lilv files its
// plug-ins by URI and compares the missing one as text, which crashes: on this manifest when
// another plug-in is known, else on whichever bundle comes next. Every world would crash on it,
// the workers' jobs included, so it is never given to lilv.
bool declaresPluginWithoutUri(const QString& manifestPath)
{
    // A manifest that cannot be opened declares nothing, so its bundle still goes on to lilv.
    FILE* file = std::fopen(QFile::encodeName(manifestPath).constData(), "rb");
    if (!file)
        return false;
    // State shared by the two callbacks below: the prefixes met so far, which isUri() needs to
    // expand names such as lv2:Plugin, and the result.
    struct Scan {
        SerdEnv* env = serd_env_new(nullptr);
        bool found = false;
    } scan;
    SerdReader* reader = serd_reader_new(
        SERD_TURTLE, &scan, nullptr, nullptr,
        [](void* handle, const SerdNode* name, const SerdNode* uri) {
            // Turtle declares a prefix before using it, so recording each one as it arrives is
            // enough for the statements that follow.
            serd_env_set_prefix(static_cast<Scan*>(handle)->env, name, uri);
            return SERD_SUCCESS;
        },
        [](void* handle, SerdStatementFlags, const SerdNode*, const SerdNode* subject, const SerdNode* predicate,
           const SerdNode* object, const SerdNode*, const SerdNode*) {
            auto* scan = static_cast<Scan*>(handle);
            // Both an anonymous [] and a labelled _:x arrive as blank subjects. A plug-in with a
            // URI has a URI or prefixed name as its subject and does not match.
            if (subject->type == SERD_BLANK && isUri(scan->env, predicate, rdfType) &&
                isUri(scan->env, object, LV2_CORE__Plugin))
                scan->found = true;
            return SERD_SUCCESS;
        },
        nullptr);
    serd_reader_set_error_sink(reader, [](void*, const SerdError*) { return SERD_SUCCESS; }, nullptr);
    // The status is not looked at: a declaration found before a syntax error still counts. The
    // name given here only labels the input.
    serd_reader_read_file_handle(reader, file, reinterpret_cast<const uint8_t*>("manifest.ttl"));
    serd_reader_free(reader);
    serd_env_free(scan.env);
    std::fclose(file);
    return scan.found;
}

// Interns URIs for the preset reader; lives as long as its world.
struct UridMap {
    std::vector<std::string> uris;
    // The feature holds a pointer to this very object, so a copied or moved UridMap would still
    // map into the old one.
    LV2_URID_Map feature{this, &UridMap::map};

    static LV2_URID map(LV2_URID_Map_Handle handle, const char* uri)
    {
        auto& uris = static_cast<UridMap*>(handle)->uris;
        const auto found = std::find(uris.begin(), uris.end(), uri);
        // LV2 reserves URID 0 for a failed mapping, so numbers start at 1: the first URI interned
        // gets 1, the second 2. Entries are not removed, which keeps numbers already handed out
        // valid.
        if (found != uris.end())
            return static_cast<LV2_URID>(found - uris.begin() + 1);
        uris.emplace_back(uri);
        return static_cast<LV2_URID>(uris.size());
    }
    LV2_URID map(const char* uri) { return map(this, uri); }
};

} // namespace

// Owns the lilv world and does the reading. Plug-in and port pointers obtained from the world
// belong to it and must not outlive this object.
struct Lv2World::Private {
    LilvWorld* world = nullptr;
    UridMap urids;
    Lv2ReadingTrace trace;
    QStringList refused;

    // The order matters: the options have to be set before the first bundle is loaded, and the
    // specifications come last because lilv learns of them from the manifests loaded before.
    Private(const QString& searchPath, Reading reading, Lv2ReadingTrace readingTrace) : trace(std::move(readingTrace))
    {
        world = lilv_world_new();
        // Dynamic manifests are plug-in code; listing must never run any.
        Node off(lilv_new_bool(world, false));
        lilv_world_set_option(world, LILV_OPTION_DYN_MANIFEST, off);
        Node path(lilv_new_string(world, searchPath.toLocal8Bit().constData()));
        lilv_world_set_option(world, LILV_OPTION_LV2_PATH, path);
        // What lilv_world_load_all does, one bundle at a time.
        loadManifests(searchPath);
        if (reading == Reading::full) {
            lilv_world_load_specifications(world);
            lilv_world_load_plugin_classes(world);
        }
    }

    void entering(const QString& bundlePath) const
    {
        // The callback is optional, and calling an empty std::function would throw.
        if (trace.entering)
            trace.entering(bundlePath);
    }

    // Every folder inside each folder of the path, as lilv's own search takes them.
    void loadManifests(const QString& searchPath)
    {
        // Empty parts are skipped because QDir takes an empty path as the current directory:
        // "/a::/b" searches /a and /b only.
        for (QString folder : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
            // Only the user's own home is expanded: with a home of /home/u, "~/.lv2" becomes
            // /home/u/.lv2, while "~other/lv2" stays as written.
            if (folder == QLatin1String("~") || folder.startsWith(QLatin1String("~/")))
                folder = QDir::homePath() + folder.mid(1);
            const QDir dir(folder);
            // Sorting by name makes the loading order repeatable. A folder that does not exist
            // lists nothing and is passed over.
            for (const QString& bundle : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
                const QString bundlePath = QDir::cleanPath(dir.absoluteFilePath(bundle));
                // Tested before entering() is called, so a skipped bundle is neither opened nor
                // reported.
                if (trace.skippedBundles.contains(bundlePath))
                    continue;
                // Reported before the screening, so that the trace already names this bundle if
                // reading its manifest ends the process.
                entering(bundlePath);
                if (declaresPluginWithoutUri(bundlePath + QStringLiteral("/manifest.ttl"))) {
                    refused.append(bundlePath);
                    continue;
                }
                // lilv expects a bundle URI to end in a slash; without it, relative names in the
                // manifest would resolve against the parent folder.
                const QByteArray path = QFile::encodeName(dir.filePath(bundle)) + '/';
                Node uri(lilv_new_file_uri(world, nullptr, path.constData()));
                lilv_world_load_bundle(world, uri);
            }
        }
    }
    ~Private() { lilv_world_free(world); }

    // Returns a pointer owned by the world, or null when no loaded manifest declares the URI. It
    // reports nothing to the trace; readPlugin() does that.
    const LilvPlugin* find(const QString& uri) const
    {
        Node node(lilv_new_uri(world, uri.toUtf8().constData()));
        return lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node);
    }

    // A property that is missing or not an integer reads as 0, so an undeclared version cannot be
    // told from a declared 0.
    int integer(const LilvNode* subject, const char* predicate) const
    {
        Node property(lilv_new_uri(world, predicate));
        Node value(lilv_world_get(world, subject, property, nullptr));
        return value.node && lilv_node_is_int(value) ? lilv_node_as_int(value) : 0;
    }

    // Takes two lookups: the port names its unit, and the unit, itself a resource, carries the
    // symbol. Either one missing gives an empty string.
    QString unitSymbol(const LilvPlugin* plugin, const LilvPort* port) const
    {
        Node unitProperty(lilv_new_uri(world, unitsUnit));
        Node unit(lilv_port_get(plugin, port, unitProperty));
        if (!unit.node)
            return {};
        Node symbolProperty(lilv_new_uri(world, unitsSymbol));
        Node symbol(lilv_world_get(world, unit, symbolProperty, nullptr));
        return symbol.node && lilv_node_is_string(symbol) ? text(symbol) : QString();
    }

    // The port's steps that have both a label and a number, ordered by value. Read here rather
    // than through lilv_port_get_scale_points, which asserts when no step is whole and leaks the
    // halves of the others.
    QList<Lv2ScalePoint> scalePoints(const LilvPlugin* plugin, const LilvPort* port) const
    {
        QList<Lv2ScalePoint> result;
        Node scalePoint(lilv_new_uri(world, LV2_CORE__scalePoint));
        Node labelProperty(lilv_new_uri(world, rdfsLabel));
        Node valueProperty(lilv_new_uri(world, rdfValue));
        LilvNodes* points = lilv_port_get_value(plugin, port, scalePoint);
        LILV_FOREACH (nodes, i, points) {
            const LilvNode* point = lilv_nodes_get(points, i);
            // Only a resource can be the subject of the lookups below, so a literal given as a
            // scale point is passed over.
            if (!lilv_node_is_blank(point) && !lilv_node_is_uri(point))
                continue;
            Node label(lilv_world_get(world, point, labelProperty, nullptr));
            Node value(lilv_world_get(world, point, valueProperty, nullptr));
            if (!label.node)
                continue;
            // A step whose value is absent or not numeric is left out, label and all.
            if (const std::optional<float> step = number(value))
                result.append({text(label), *step});
        }
        lilv_nodes_free(points);
        // Steps declared as 2 "High", 0 "Low" come out as Low, High. The stable sort keeps steps
        // of equal value in the order lilv gave them.
        std::stable_sort(result.begin(), result.end(),
                         [](const Lv2ScalePoint& a, const Lv2ScalePoint& b) { return a.value < b.value; });
        return result;
    }

    // Copies one port into plain values, so the result holds nothing that belongs to lilv. The
    // index must be below the plug-in's port count, as the loop in readPlugin() ensures.
    Lv2Port readPort(const LilvPlugin* plugin, quint32 index) const
    {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, index);
        Lv2Port result;
        result.index = index;
        result.symbol = text(lilv_port_get_symbol(plugin, port));
        Node name(lilv_port_get_name(plugin, port));
        result.name = text(name);

        auto is = [&](const char* classUri) {
            Node node(lilv_new_uri(world, classUri));
            return lilv_port_is_a(plugin, port, node);
        };
        auto has = [&](const char* propertyUri) {
            Node node(lilv_new_uri(world, propertyUri));
            return lilv_port_has_property(plugin, port, node);
        };
        // The first matching class wins, and a port of none of these classes, such as an atom
        // port, keeps Kind::other.
        if (is(LV2_CORE__AudioPort))
            result.kind = Lv2Port::Kind::audio;
        else if (is(LV2_CORE__ControlPort))
            result.kind = Lv2Port::Kind::control;
        else if (is(LV2_CORE__CVPort))
            result.kind = Lv2Port::Kind::cv;
        result.input = is(LV2_CORE__InputPort);

        LilvNode* defaultNode = nullptr;
        LilvNode* minimumNode = nullptr;
        LilvNode* maximumNode = nullptr;
        // lilv hands over ownership of up to three nodes and leaves null for each value the port
        // does not declare. They are read with number(), where null becomes no value, and then
        // freed by hand.
        lilv_port_get_range(plugin, port, &defaultNode, &minimumNode, &maximumNode);
        result.defaultValue = number(defaultNode);
        result.minimum = number(minimumNode);
        result.maximum = number(maximumNode);
        lilv_node_free(defaultNode);
        lilv_node_free(minimumNode);
        lilv_node_free(maximumNode);

        result.unit = unitSymbol(plugin, port);
        result.scalePoints = scalePoints(plugin, port);
        result.toggled = has(LV2_CORE__toggled);
        result.integer = has(LV2_CORE__integer);
        result.enumeration = has(LV2_CORE__enumeration);

        Node designationProperty(lilv_new_uri(world, LV2_CORE__designation));
        Node designation(lilv_port_get(plugin, port, designationProperty));
        // A port can mark itself as the latency output in two ways, by the reportsLatency property
        // or by a designation of lv2:latency. Either is accepted, but only on a control output.
        const bool latencyDesignation = designation.node && lilv_node_is_uri(designation) &&
                                        std::strcmp(lilv_node_as_uri(designation), LV2_CORE__latency) == 0;
        result.reportsLatency = result.kind == Lv2Port::Kind::control && !result.input &&
                                (has(LV2_CORE__reportsLatency) || latencyDesignation);
        return result;
    }

    // Gives nothing for a plug-in that lilv finds malformed or whose library is not an existing
    // file; callers leave such a plug-in out rather than fail.
    std::optional<Lv2Plugin> readPlugin(const LilvPlugin* plugin) const
    {
        // The plug-in's own files are read from here on.
        entering(pathOfFileUri(lilv_plugin_get_bundle_uri(plugin)));
        if (!lilv_plugin_verify(plugin))
            return std::nullopt;
        Lv2Plugin result;
        result.libraryPath = pathOfFileUri(lilv_plugin_get_library_uri(plugin));
        // Only the presence of the library is tested; it is not opened.
        if (result.libraryPath.isEmpty() || !QFileInfo(result.libraryPath).isFile())
            return std::nullopt;
        const LilvNode* uri = lilv_plugin_get_uri(plugin);
        result.uri = QString::fromUtf8(lilv_node_as_uri(uri));
        Node name(lilv_plugin_get_name(plugin));
        result.name = text(name);
        Node author(lilv_plugin_get_author_name(plugin));
        result.manufacturer = text(author);
        result.minorVersion = integer(uri, LV2_CORE__minorVersion);
        result.microVersion = integer(uri, LV2_CORE__microVersion);
        result.bundlePath = pathOfFileUri(lilv_plugin_get_bundle_uri(plugin));
        const quint32 portCount = lilv_plugin_get_num_ports(plugin);
        for (quint32 index = 0; index < portCount; ++index)
            result.ports.append(readPort(plugin, index));
        // The codes are computed from the URI alone, which is why plugin(codes) can compare them
        // before reading a description.
        result.codes = Lv2ComponentCodes::forUri(result.uri);
        return result;
    }
};

// lilv's compiled-in default on Debian for x86_64, which it reads when LV2_PATH is not set.
const QString Lv2World::defaultSearchPath =
    QStringLiteral("~/.lv2:/usr/lib/x86_64-linux-gnu/lv2:/usr/lib/lv2:/usr/local/lib/lv2");

Lv2World::Lv2World() : Lv2World(searchPath()) {}

Lv2World::Lv2World(const QString& searchPath, Reading reading, Lv2ReadingTrace trace)
    : d(std::make_unique<Private>(searchPath, reading, std::move(trace)))
{
}

// Defined here because unique_ptr needs the complete Private to delete it, and the header only
// declares that type.
Lv2World::~Lv2World() = default;

QList<Lv2Plugin> Lv2World::plugins() const
{
    QList<Lv2Plugin> result;
    const LilvPlugins* all = lilv_world_get_all_plugins(d->world);
    LILV_FOREACH (plugins, i, all) {
        if (auto plugin = d->readPlugin(lilv_plugins_get(all, i)))
            result.append(std::move(*plugin));
    }
    return result;
}

QList<Lv2Plugin> Lv2World::effects() const
{
    QList<Lv2Plugin> result = plugins();
    // isEffect() needs the ports, so every plug-in is read in full before the others are dropped.
    result.removeIf([](const Lv2Plugin& plugin) { return !plugin.isEffect(); });
    return result;
}

std::optional<Lv2Plugin> Lv2World::plugin(const QString& uri) const
{
    if (const LilvPlugin* plugin = d->find(uri))
        return d->readPlugin(plugin);
    return std::nullopt;
}

std::optional<Lv2Plugin> Lv2World::plugin(const Lv2ComponentCodes& codes) const
{
    const LilvPlugins* all = lilv_world_get_all_plugins(d->world);
    LILV_FOREACH (plugins, i, all) {
        const LilvPlugin* plugin = lilv_plugins_get(all, i);
        const QString uri = QString::fromUtf8(lilv_node_as_uri(lilv_plugin_get_uri(plugin)));
        // Comparing the codes of the bare URI first spares reading, and tracing, the descriptions
        // of plug-ins that do not match.
        if (Lv2ComponentCodes::forUri(uri) != codes)
            continue;
        // A match that cannot be read does not end the search: a later plug-in with the same codes
        // is still tried.
        if (auto result = d->readPlugin(plugin))
            return result;
    }
    return std::nullopt;
}

QStringList Lv2World::refusedBundles() const
{
    return d->refused;
}

LilvWorld* Lv2World::lilvWorld() const
{
    return d->world;
}

const LilvPlugin* Lv2World::lilvPlugin(const QString& uri) const
{
    return d->find(uri);
}

// Lists and numbers the presets afresh on each call. The numbers hold only as long as the set of
// preset URIs does, because a new URI shifts those sorted after it.
QList<Lv2Preset> Lv2World::presets(const QString& pluginUri) const
{
    QList<Lv2Preset> result;
    const LilvPlugin* plugin = d->find(pluginUri);
    if (!plugin)
        return result;
    Node presetClass(lilv_new_uri(d->world, LV2_PRESETS__Preset));
    Node labelProperty(lilv_new_uri(d->world, rdfsLabel));
    LilvNodes* related = lilv_plugin_get_related(plugin, presetClass);
    LILV_FOREACH (nodes, i, related) {
        const LilvNode* preset = lilv_nodes_get(related, i);
        // The manifest often only points to the preset's own file through rdfs:seeAlso. Loading
        // that file first lets the label lookup below find a label written there.
        lilv_world_load_resource(d->world, preset);
        Node label(lilv_world_get(d->world, preset, labelProperty, nullptr));
        // The 0 is a placeholder; the real number is known only after sorting.
        result.append({0, QString::fromUtf8(lilv_node_as_uri(preset)), text(label)});
    }
    lilv_nodes_free(related);
    // Compares UTF-8 bytes, not QString's UTF-16 units, which order characters beyond U+FFFF
    // differently. Changing the comparison would renumber presets, and presetValues() finds them
    // by number.
    std::sort(result.begin(), result.end(),
              [](const Lv2Preset& a, const Lv2Preset& b) { return a.uri.toUtf8() < b.uri.toUtf8(); });
    for (int number = 0; number < result.size(); ++number)
        result[number].number = number;
    return result;
}

QMap<quint32, float> Lv2World::presetValues(const QString& pluginUri, int presetNumber) const
{
    const QList<Lv2Preset> list = presets(pluginUri);
    const std::optional<Lv2Plugin> plugin = this->plugin(pluginUri);
    // An unknown plug-in or a number out of range is an ordinary empty answer; the exceptions
    // below are kept for a preset that exists but does not read. With three presets, 0 to 2 are
    // valid and 3 returns here.
    if (!plugin || presetNumber < 0 || presetNumber >= list.size())
        return {};
    Node presetUri(lilv_new_uri(d->world, list[presetNumber].uri.toUtf8().constData()));
    // Readability is checked first because lilv would still make a state of what the manifest says
    // when the preset's file is damaged. A null state covers both an unreadable file and a refusal
    // by lilv.
    LilvState* state = presetReadable(list[presetNumber].uri)
                           ? lilv_state_new_from_world(d->world, &d->urids.feature, presetUri)
                           : nullptr;
    if (!state)
        throw AudioPluginError(QStringLiteral("Invalid factory preset."));

    struct Collector {
        const Lv2Plugin* plugin;
        UridMap* urids;
        QMap<quint32, float> values;
    } collector{&*plugin, &d->urids, {}};
    // lilv takes a plain C function pointer, so the lambda captures nothing and reaches its data
    // through the context pointer.
    auto collect = [](const char* symbol, void* context, const void* value, uint32_t size, uint32_t type) {
        auto* self = static_cast<Collector*>(context);
        std::optional<float> number;
        // The type tells how to read the bytes, and the size must agree before the pointer is
        // read. Wider numbers are narrowed to float, the type control ports use, and a Bool
        // becomes 1 or 0. Values of other types are ignored.
        if (type == self->urids->map(LV2_ATOM__Float) && size == sizeof(float))
            number = *static_cast<const float*>(value);
        else if (type == self->urids->map(LV2_ATOM__Double) && size == sizeof(double))
            number = static_cast<float>(*static_cast<const double*>(value));
        else if (type == self->urids->map(LV2_ATOM__Int) && size == sizeof(int32_t))
            number = static_cast<float>(*static_cast<const int32_t*>(value));
        else if (type == self->urids->map(LV2_ATOM__Long) && size == sizeof(int64_t))
            number = static_cast<float>(*static_cast<const int64_t*>(value));
        else if (type == self->urids->map(LV2_ATOM__Bool) && size == sizeof(int32_t))
            number = *static_cast<const int32_t*>(value) ? 1.0f : 0.0f;
        if (!number)
            return;
        const QString name = QString::fromUtf8(symbol);
        for (const Lv2Port& port : self->plugin->ports) {
            // Presets name ports by symbol, while the result is keyed by index. Symbols that match
            // no control input are dropped, so a preset cannot set an output or an audio port.
            if (port.symbol == name && port.kind == Lv2Port::Kind::control && port.input)
                self->values.insert(port.index, *number);
        }
    };
    lilv_state_emit_port_values(state, collect, &collector);
    // A preset may keep its whole content in state properties and set no port. That is valid and
    // returns an empty map; only a preset with neither is refused. The state is freed before the
    // throw so that it does not leak.
    const bool empty = collector.values.isEmpty() && lilv_state_get_num_properties(state) == 0;
    lilv_state_free(state);
    if (empty)
        throw AudioPluginError(QStringLiteral("Invalid factory preset."));
    return collector.values;
}

bool Lv2World::presetReadable(const QString& presetUri) const
{
    Node preset(lilv_new_uri(d->world, presetUri.toUtf8().constData()));
    // lilv makes no node from text that is not a URI, and such a preset counts as unreadable.
    if (!preset.node)
        return false;
    Node seeAlso(lilv_new_uri(d->world, rdfsSeeAlso));
    LilvNodes* files = lilv_world_find_nodes(d->world, preset, seeAlso, nullptr);
    // A preset that names no file stays readable, since all its statements are then in the
    // manifest. After the first file that fails, the short-circuit keeps the rest from being
    // parsed.
    bool readable = true;
    LILV_FOREACH (nodes, i, files)
        readable = readable && readsAsTurtle(lilv_nodes_get(files, i));
    lilv_nodes_free(files);
    return readable;
}

// Takes effect for default-made worlds created afterwards; a world that exists has already loaded
// its bundles.
void Lv2World::setSearchPathOverride(const std::optional<QString>& searchPath)
{
    std::lock_guard lock(overrideMutex);
    overridePath = searchPath;
}

std::optional<QString> Lv2World::searchPathOverride()
{
    // The value is copied out under the lock, so the caller's path does not change if the override
    // is set again.
    std::lock_guard lock(overrideMutex);
    return overridePath;
}

QString Lv2World::searchPath()
{
    // An override wins even when it is an empty string, which searches no folder at all.
    if (const std::optional<QString> path = searchPathOverride())
        return *path;
    const QByteArray fromEnvironment = qgetenv("LV2_PATH");
    // An LV2_PATH that is set but empty is treated like an unset one.
    return fromEnvironment.isEmpty() ? defaultSearchPath : QFile::decodeName(fromEnvironment);
}
