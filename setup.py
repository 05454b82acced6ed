# pip install --no-build-isolation .   (setuptools, wheel and pybind11 from Debian)
#
# Builds the module rux from the generator's own sources, with the flags that
# keep its results exact, and installs its types (rux-stubs). Without
# --no-build-isolation pip first downloads setuptools, wheel and pybind11 from
# PyPI into a scratch environment, whatever is installed: offline that fails
# with "No matching distribution found for setuptools>=61", before this file runs.
import hashlib
import json
import os
import pathlib
import sys

try:
    import pybind11
    from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext
    from setuptools import setup
except ImportError as missing:
    sys.exit("rux: %s. Building the module needs setuptools, wheel and pybind11 (Debian: apt-get install "
             "python3-setuptools python3-wheel python3-pybind11), then pip install --no-build-isolation ." % missing)

here = pathlib.Path(__file__).resolve().parent
version = (here / "VERSION").read_text().split()[0]
scratch = here / "build" / "pip"

# rux/version.h, written from its template as the CMake build writes it.
major, minor, patch = (version.split(".") + ["0", "0"])[:3]
template = (here / "generator" / "include" / "rux" / "version.h.in").read_text()
for name, value in (("PROJECT_VERSION", version), ("PROJECT_VERSION_MAJOR", major),
                    ("PROJECT_VERSION_MINOR", minor), ("PROJECT_VERSION_PATCH", patch)):
    template = template.replace("@%s@" % name, value)
version_header = scratch / "include" / "rux" / "version.h"
version_header.parent.mkdir(parents=True, exist_ok=True)
if not version_header.exists() or version_header.read_text() != template:
    version_header.write_text(template)

# The generator, as the CMake build's rux_generator; invariants.cpp belongs to
# the test build that checks the bookkeeping after every event. Then the
# statistics library and the writers of the file formats.
generator = sorted(p.relative_to(here).as_posix() for p in (here / "generator").rglob("*.cpp")
                   if p.name != "invariants.cpp")
generator += sorted(p.relative_to(here).as_posix() for p in (here / "statistics").rglob("*.cpp"))
generator += sorted(p.relative_to(here).as_posix() for p in (here / "output").glob("*.cpp"))
binding = sorted(p.relative_to(here).as_posix() for p in (here / "python").glob("*.cpp"))
# setuptools rebuilds the module when one of these is newer than it.
headers = sorted(p.relative_to(here).as_posix() for folder in ("generator", "output", "statistics", "python")
                 for p in (here / folder).rglob("*.h"))

ParallelCompile("NPY_NUM_BUILD_JOBS").install()

# setuptools rebuilds only when a source is newer than the module, not when
# the compiler, its flags or this file change: then everything is compiled
# again, so that no object of the old settings is linked in.
settings = json.dumps({"python": sys.version, "executable": sys.executable, "pybind11": pybind11.__version__,
                       "setup.py": (here / "setup.py").read_text(),
                       "environment": {k: os.environ.get(k) for k in ("CC", "CXX", "CFLAGS", "CPPFLAGS",
                                                                      "LDFLAGS", "LDSHARED", "ARCHFLAGS")}},
                      sort_keys=True)
fingerprint = hashlib.sha256(settings.encode()).hexdigest()
fingerprint_file = scratch / "settings.sha256"


class BuildWithSettings(build_ext):
    """Compiles everything when the settings of the last build differ."""

    def run(self):
        if not fingerprint_file.exists() or fingerprint_file.read_text() != fingerprint:
            self.force = True
        super().run()
        fingerprint_file.write_text(fingerprint)


# The network depends on the exact order of floating-point additions: no
# contraction into fused multiply-adds, no fast math.
exact = ["-ffp-contract=off", "-fno-fast-math"]

setup(
    name="rux",
    version=version,
    description="Random networks grown by the evolving multi-local-world model",
    long_description=(here / "README.md").read_text(encoding="utf-8"),
    long_description_content_type="text/markdown",
    python_requires=">=3.7",
    install_requires=["numpy"],
    extras_require={"scipy": ["scipy"], "networkx": ["networkx"], "igraph": ["igraph"]},
    # The types of the compiled module, as a stub package for type checkers.
    packages=["rux-stubs"],
    package_dir={"rux-stubs": "python/stubs/rux-stubs"},
    package_data={"rux-stubs": ["__init__.pyi", "py.typed"]},
    ext_modules=[
        Pybind11Extension(
            "rux",
            binding + generator,
            include_dirs=["generator/include", "statistics/include", "build/pip/include", "generator", "output"],
            depends=headers,
            cxx_std=17,
            extra_compile_args=exact + ["-pthread"],
            extra_link_args=["-pthread"],
        )
    ],
    # Keep setuptools' intermediate files inside the CMake build folder.
    options={"build": {"build_base": "build/pip"}, "egg_info": {"egg_base": "build/pip"}},
    cmdclass={"build_ext": BuildWithSettings},
    zip_safe=False,
)
