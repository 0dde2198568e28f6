# Entry points: `make run` (the demo) and `make test` (sanitizer build, every test through CTest).
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: deps run test bench format clean

deps:
	@scripts/install-deps

run: deps
	cmake --preset release >/dev/null
	cmake --build build/release -j $(JOBS)
	scripts/demo build/release

test: deps
	cmake --preset asan >/dev/null
	cmake --build build/asan -j $(JOBS)
	ctest --test-dir build/asan -j $(JOBS) --output-on-failure --no-tests=error $(CTEST_ARGS)
	@# ThreadSanitizer: only the programs that carry tests labelled "tsan", and only those tests.
	cmake --preset tsan >/dev/null
	cmake --build build/tsan -j $(JOBS) --target floorglow_tsan_tests
	TSAN_OPTIONS="suppressions=$(CURDIR)/tests/tsan.supp $(TSAN_OPTIONS)" \
	  ctest --test-dir build/tsan -L tsan -j $(JOBS) --output-on-failure --no-tests=error $(CTEST_ARGS)

bench: deps
	cmake --preset bench >/dev/null
	cmake --build build/bench -j $(JOBS)
	scripts/bench build/bench

format:
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
