// A library whose name looks like a radio module's but that has no template export.
extern "C" int NoEntryVersion() {
    return 1;
}
