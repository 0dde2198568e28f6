// A shared object that is not a code image: it has no entry point.
extern "C" int floorglow_not_an_image() {
    return 7;
}
