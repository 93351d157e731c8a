// The engine keeps every opened font for the whole run in a function-local map, which is destroyed
// before the leak check at exit; the fonts it held then look leaked. Nothing else is excused. Full
// stacks are needed to see through the font library's frames.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:TTF_OpenFontIndexDPIRW\n";
}
