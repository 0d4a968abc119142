# The two commands a new machine needs:
#   make run   installs what is missing, builds, and starts Quillmoor
#   make test  installs what is missing, builds, and runs every test headless
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps configure build run test bench clean

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./scripts/run.sh $(BUILD_DIR)

test: build
	./scripts/test.sh $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)
