// A module that is no plugin: it loads, and subscribes nothing.
extern "C" int tarnhud_not_a_plugin_marker;
int tarnhud_not_a_plugin_marker = 0;
