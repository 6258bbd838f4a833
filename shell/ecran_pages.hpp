#pragma once
// A screen that another opens on one of its pages: the prediction screen,
// which the town's beings open, each on its own page. The opener holds it as
// a Ref, handed over when the main scene is assembled.
namespace shell {

class EcranAPages {
  public:
    // Shows the screen over what is open, on page `page` (0 for the first);
    // a page out of range leaves the page shown.
    virtual void ouvrirPage(int page) = 0;

  protected:
    ~EcranAPages() = default;
};

}  // namespace shell
