<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW" sourcelanguage="zh_CN">
<context>
    <name>About</name>
    <message>
        <source>Ravelo %1
按号码分组统计开奖记录的遗漏次数。

许可证：MIT（版权所有 © 2026 Ravelo developers）
数据文件夹：%2</source>
        <translation>Ravelo %1
按號碼分組統計開獎記錄的遺漏次數。

授權條款：MIT（版權所有 © 2026 Ravelo developers）
資料夾：%2</translation>
    </message>
    <message>
        <source>关于 Ravelo</source>
        <translation>關於 Ravelo</translation>
    </message>
</context>
<context>
    <name>ChartWindow</name>
    <message>
        <source>保存图片</source>
        <translation>儲存圖片</translation>
    </message>
    <message>
        <source>无法将图片保存为“%1”。</source>
        <translation>無法將圖片儲存為「%1」。</translation>
    </message>
    <message>
        <source>PNG 图片(*.png)</source>
        <translation>PNG 圖片(*.png)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>窗口系统的平台插件：xcb、wayland、offscreen …</source>
        <translation>視窗系統的平台外掛程式：xcb、wayland、offscreen …</translation>
    </message>
    <message>
        <source>X11 的显示，代替 DISPLAY。</source>
        <translation>X11 的顯示器，代替 DISPLAY。</translation>
    </message>
    <message>
        <source>控件的样式。</source>
        <translation>控制項的樣式。</translation>
    </message>
    <message>
        <source>Qt 的样式表文件。</source>
        <translation>Qt 的樣式表檔案。</translation>
    </message>
    <message>
        <source>Qt 的平台主题。</source>
        <translation>Qt 的平台主題。</translation>
    </message>
    <message>
        <source>Qt 的选项，见 Qt 的文档。</source>
        <translation>Qt 的選項，請見 Qt 的文件。</translation>
    </message>
    <message>
        <source>从右到左排列窗口。</source>
        <translation>由右至左排列視窗。</translation>
    </message>
    <message>
        <source>按号码分组统计开奖记录的遗漏次数。</source>
        <translation>按號碼分組統計開獎記錄的遺漏次數。</translation>
    </message>
    <message>
        <source>（DISPLAY 未设置）</source>
        <translation>（未設定 DISPLAY）</translation>
    </message>
    <message>
        <source>ravelo: 连接不到显示 %1，窗口无法打开。请在图形桌面中启动。</source>
        <translation>ravelo: 無法連線到顯示器 %1，視窗無法開啟。請在圖形桌面中啟動。</translation>
    </message>
    <message>
        <source>多余的参数：%1</source>
        <translation>多餘的引數：%1</translation>
    </message>
</context>
<context>
    <name>CurrentMissChart</name>
    <message>
        <source>当前遗漏图</source>
        <translation>目前遺漏圖</translation>
    </message>
    <message>
        <source>当前遗漏</source>
        <translation>目前遺漏</translation>
    </message>
    <message>
        <source>最大遗漏</source>
        <translation>最大遺漏</translation>
    </message>
</context>
<context>
    <name>DrawCheckPanel</name>
    <message>
        <source>数据检查</source>
        <translation>資料檢查</translation>
    </message>
</context>
<context>
    <name>DrawEditor</name>
    <message>
        <source>添加</source>
        <translation>新增</translation>
    </message>
    <message>
        <source>粘贴开奖</source>
        <translation>貼上開獎</translation>
    </message>
    <message>
        <source>从剪贴板加入开奖（网页、表格复制的行），也可在表格中按 Ctrl+V</source>
        <translation>從剪貼簿加入開獎（網頁、表格複製的行），也可在表格中按 Ctrl+V</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>復原</translation>
    </message>
    <message>
        <source>撤销上一次添加或粘贴</source>
        <translation>復原上一次新增或貼上</translation>
    </message>
    <message>
        <source>数据检查</source>
        <translation>資料檢查</translation>
    </message>
    <message>
        <source>列出数据文件中不能按原意统计的行</source>
        <translation>列出資料檔中不能按原意統計的行</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>%1 在读取之后已被其他程序改动，这次没有写入。表格已按文件的新内容重新载入，请核对后再试。</source>
        <translation>%1 在讀取之後已被其他程式改動，這次沒有寫入。表格已按檔案的新內容重新載入，請核對後再試。</translation>
    </message>
    <message>
        <source>请先按“确定”打开一个号码个数有效的数据文件。</source>
        <translation>請先按「確定」開啟一個號碼個數有效的資料檔。</translation>
    </message>
    <message>
        <source>无法写入 %1，文件保持原样。</source>
        <translation>無法寫入 %1，檔案保持原樣。</translation>
    </message>
    <message>
        <source>不能添加“%1 %2”：%3。</source>
        <translation>不能新增「%1 %2」：%3。</translation>
    </message>
    <message>
        <source>剪贴板中没有文字。请先在网页或表格中复制开奖行。</source>
        <translation>剪貼簿中沒有文字。請先在網頁或表格中複製開獎行。</translation>
    </message>
    <message>
        <source>%1 在上次添加之后已被改动，不能撤销；文件保持现在的内容。</source>
        <translation>%1 在上次新增之後已被改動，不能復原；檔案保持現在的內容。</translation>
    </message>
    <message>
        <source>第%1行 “%2”（提示）：%3</source>
        <translation>第%1行「%2」（提示）：%3</translation>
    </message>
    <message>
        <source>第%1行 “%2”：%3</source>
        <translation>第%1行「%2」：%3</translation>
    </message>
    <message>
        <source>；</source>
        <translation>；</translation>
    </message>
    <message>
        <source>数据检查 - %1</source>
        <translation>資料檢查 - %1</translation>
    </message>
    <message>
        <source>期号</source>
        <translation>期號</translation>
    </message>
    <message>
        <source>新开奖的期号，7位</source>
        <translation>新開獎的期號，7位</translation>
    </message>
    <message>
        <source>号码</source>
        <translation>號碼</translation>
    </message>
    <message>
        <source>新开奖的号码，01到X</source>
        <translation>新開獎的號碼，01到X</translation>
    </message>
    <message numerus="yes">
        <source>%1 共 %n 行，每一行都能按原意统计。</source>
        <translation>
            <numerusform>%1 共 %n 行，每一行都能按原意統計。</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 共 %2：%3不能按原意统计，%4。点一条可在表格中选中那一行。</source>
        <translation>%1 共 %2：%3不能按原意統計，%4。點一條可在表格中選取那一行。</translation>
    </message>
    <message numerus="yes">
        <source>%n 行</source>
        <comment>lines of the draw file</comment>
        <translation>
            <numerusform>%n 行</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 条提示</source>
        <translation>
            <numerusform>%n 條提示</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DrawTexts</name>
    <message>
        <source>看不出期号和号码</source>
        <translation>看不出期號和號碼</translation>
    </message>
    <message>
        <source>期号应为7位</source>
        <translation>期號應為7位</translation>
    </message>
    <message>
        <source>期号只能由数字、英文字母和符号组成，不含空格</source>
        <translation>期號只能由數字、英文字母和符號組成，不含空格</translation>
    </message>
    <message>
        <source>号码应为一位或两位数字</source>
        <translation>號碼應為一位或兩位數字</translation>
    </message>
    <message>
        <source>号码不在01到%1之间</source>
        <translation>號碼不在01到%1之間</translation>
    </message>
    <message>
        <source>号码后面还有其他内容</source>
        <translation>號碼後面還有其他內容</translation>
    </message>
    <message>
        <source>与粘贴的第%1行期号相同</source>
        <translation>與貼上的第%1行期號相同</translation>
    </message>
    <message>
        <source>文件中已有这一期（第%1行，号码%2）</source>
        <translation>檔案中已有這一期（第%1行，號碼%2）</translation>
    </message>
    <message>
        <source>不比文件中最新的%1期新，不能加在最前面</source>
        <translation>不比檔案中最新的%1期新，不能加在最前面</translation>
    </message>
    <message>
        <source>不足10个字符（只有%1个），期号或号码不完整</source>
        <translation>不足10個字元（只有%1個），期號或號碼不完整</translation>
    </message>
    <message>
        <source>号码“%1”不是01到%2的两位数</source>
        <translation>號碼「%1」不是01到%2的兩位數</translation>
    </message>
    <message>
        <source>号码后面还有“%1”</source>
        <translation>號碼後面還有「%1」</translation>
    </message>
    <message>
        <source>期号与第%1行重复</source>
        <translation>期號與第%1行重複</translation>
    </message>
    <message>
        <source>期号比上面第%1行的%2期新，最新的一期应在最前面</source>
        <translation>期號比上面第%1行的%2期新，最新的一期應在最前面</translation>
    </message>
    <message>
        <source>与上一行之间缺少期号（%1到%2之间）</source>
        <translation>與上一行之間缺少期號（%1到%2之間）</translation>
    </message>
    <message>
        <source>与上一行之间缺少%1期</source>
        <translation>與上一行之間缺少%1期</translation>
    </message>
    <message>
        <source>与上一行之间缺少%1到%2共%3期</source>
        <translation>與上一行之間缺少%1到%2共%3期</translation>
    </message>
    <message>
        <source>行中有字节顺序标记（文件中间的编码标记）</source>
        <translation>行中有位元組順序標記（檔案中間的編碼標記）</translation>
    </message>
    <message>
        <source>有不能按文件编码读出的字节</source>
        <translation>有不能按檔案編碼讀出的位元組</translation>
    </message>
    <message>
        <source>这一行是%1编码，与文件其余部分不同</source>
        <translation>這一行是%1編碼，與檔案其餘部分不同</translation>
    </message>
</context>
<context>
    <name>Editor</name>
    <message>
        <source>无法启动文本编辑器：%1
%2</source>
        <translation>無法啟動文字編輯器：%1
%2</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>找不到文本编辑器。</source>
        <translation>找不到文字編輯器。</translation>
    </message>
    <message>
        <source>%1 以代码 %2 退出。</source>
        <translation>%1 以代碼 %2 結束。</translation>
    </message>
    <message>
        <source>%1 异常终止。</source>
        <translation>%1 異常終止。</translation>
    </message>
</context>
<context>
    <name>Engine</name>
    <message>
        <source>序数</source>
        <translation>序數</translation>
    </message>
    <message>
        <source>号码</source>
        <translation>號碼</translation>
    </message>
    <message>
        <source>30行统计</source>
        <translation>30行統計</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>錯誤</translation>
    </message>
    <message>
        <source>1．X数值请设置在10~50内。<byte value="xd"/>
2．模式2个数相乘必须等于X。</source>
        <translation>1．X數值請設定在10~50內。<byte value="xd"/>
2．模式2個數相乘必須等於X。</translation>
    </message>
</context>
<context>
    <name>ErrorReport</name>
    <message>
        <source>内存不足，操作未能完成，已停止。</source>
        <translation>記憶體不足，操作未能完成，已停止。</translation>
    </message>
    <message>
        <source>操作因意外错误而停止（%1）。</source>
        <translation>操作因意外錯誤而停止（%1）。</translation>
    </message>
    <message>
        <source>未知错误</source>
        <translation>未知錯誤</translation>
    </message>
    <message>
        <source>找不到程序所在的文件夹，因此不知道数据文件夹在哪里。Ravelo 停止运行，没有读写任何文件。</source>
        <translation>找不到程式所在的資料夾，因此無法得知資料存放的位置。Ravelo 停止執行，沒有讀寫任何檔案。</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>不是一般檔案</translation>
    </message>
    <message>
        <source>&apos;%1&apos; 不是有效的整数值</source>
        <translation>&apos;%1&apos; 不是有效的整數值</translation>
    </message>
    <message>
        <source>无法打开文件 &quot;%1&quot;。%2</source>
        <translation>無法開啟檔案 &quot;%1&quot;。%2</translation>
    </message>
    <message>
        <source>无法创建文件 &quot;%1&quot;。%2</source>
        <translation>無法建立檔案 &quot;%1&quot;。%2</translation>
    </message>
    <message>
        <source>无法写入 %1</source>
        <translation>無法寫入 %1</translation>
    </message>
    <message>
        <source>数据文件名 &quot;%1.dat&quot; 无效：X 值不能含有 &quot;/&quot;、&quot;\&quot;、&quot;:&quot;、&quot;..&quot; 或 NUL。</source>
        <translation>資料檔名稱 &quot;%1.dat&quot; 無效：X 值不能含有 &quot;/&quot;、&quot;\&quot;、&quot;:&quot;、&quot;..&quot; 或 NUL。</translation>
    </message>
    <message>
        <source>数据文件 &quot;%1&quot; 有 %2 MB，但可用内存只有 %3 MB。</source>
        <translation>資料檔 &quot;%1&quot; 有 %2 MB，但可用記憶體只有 %3 MB。</translation>
    </message>
    <message>
        <source>读取数据文件 &quot;%1&quot; 约需 %2 MB 内存，但可用内存只有 %3 MB。</source>
        <translation>讀取資料檔 &quot;%1&quot; 約需 %2 MB 記憶體，但可用記憶體只有 %3 MB。</translation>
    </message>
    <message>
        <source>数据文件 &quot;%1&quot; 有 %2 期，统计约需 %3 MB 内存，但可用内存只有 %4 MB。</source>
        <translation>資料檔 &quot;%1&quot; 有 %2 期，統計約需 %3 MB 記憶體，但可用記憶體只有 %4 MB。</translation>
    </message>
    <message>
        <source>数据文件 &quot;%1&quot; 的期数太多，内存容纳不下。</source>
        <translation>資料檔 &quot;%1&quot; 的期數太多，記憶體容納不下。</translation>
    </message>
    <message>
        <source>程序旁边没有数据文件夹，也不知道用户的数据文件夹在哪里：XDG_DATA_HOME 和 HOME 都不是绝对路径。Ravelo 停止运行，没有读写任何文件。</source>
        <translation>程式旁邊沒有資料夾，也無法得知使用者的資料存放在哪裡：XDG_DATA_HOME 和 HOME 都不是絕對路徑。Ravelo 停止執行，沒有讀寫任何檔案。</translation>
    </message>
    <message>
        <source>读取文件 &quot;%1&quot; 约需 %2 MB 内存，但可用内存只有 %3 MB。</source>
        <translation>讀取檔案 &quot;%1&quot; 約需 %2 MB 記憶體，但可用記憶體只有 %3 MB。</translation>
    </message>
</context>
<context>
    <name>GroupCharts</name>
    <message>
        <source>出现次数：%1</source>
        <translation>出現次數：%1</translation>
    </message>
    <message>
        <source>理论次数：%1</source>
        <translation>理論次數：%1</translation>
    </message>
    <message>
        <source>当前遗漏：%1</source>
        <translation>目前遺漏：%1</translation>
    </message>
    <message>
        <source>最大遗漏：%1（止于%2）</source>
        <translation>最大遺漏：%1（止於%2）</translation>
    </message>
    <message>
        <source>最大遗漏：%1</source>
        <translation>最大遺漏：%1</translation>
    </message>
    <message>
        <source>平均遗漏：%1</source>
        <translation>平均遺漏：%1</translation>
    </message>
    <message>
        <source>近30期：%1</source>
        <translation>近30期：%1</translation>
    </message>
    <message>
        <source>走势图</source>
        <translation>走勢圖</translation>
    </message>
    <message>
        <source>当前遗漏图</source>
        <translation>目前遺漏圖</translation>
    </message>
    <message>
        <source>最大遗漏：%1（进行中）</source>
        <translation>最大遺漏：%1（進行中）</translation>
    </message>
</context>
<context>
    <name>PastePreview</name>
    <message>
        <source>粘贴开奖</source>
        <translation>貼上開獎</translation>
    </message>
    <message>
        <source>剪贴板中没有可以加入 %1 的开奖。</source>
        <translation>剪貼簿中沒有可以加入 %1 的開獎。</translation>
    </message>
    <message numerus="yes">
        <source>将把 %n 期加到 %1 的最前面（最新的在前）：</source>
        <translation>
            <numerusform>將把 %n 期加到 %1 的最前面（最新的在前）：</numerusform>
        </translation>
    </message>
    <message>
        <source>序数</source>
        <translation>序數</translation>
    </message>
    <message>
        <source>号码</source>
        <translation>號碼</translation>
    </message>
    <message numerus="yes">
        <source>未加入的 %n 行：</source>
        <translation>
            <numerusform>未加入的 %n 行：</numerusform>
        </translation>
    </message>
    <message>
        <source>行</source>
        <translation>行</translation>
    </message>
    <message>
        <source>内容</source>
        <translation>內容</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>原因</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 行空行或标题行，已略过。</source>
        <translation>
            <numerusform>另有 %n 行空行或標題行，已略過。</numerusform>
        </translation>
    </message>
    <message>
        <source>确定</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>TallyGrid</name>
    <message>
        <source>已复制 %1 × %2</source>
        <extracomment>The note after a copy: how many rows and how many columns went to the clipboard.</extracomment>
        <translation>已複製 %1 × %2</translation>
    </message>
    <message numerus="yes">
        <source>%n 行</source>
        <translation>
            <numerusform>%n 列</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n 列</source>
        <translation>
            <numerusform>%n 欄</numerusform>
        </translation>
    </message>
    <message>
        <source>复制</source>
        <translation>複製</translation>
    </message>
</context>
<context>
    <name>Thelp</name>
    <message>
        <source>帮助</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>概述</source>
        <translation>概述</translation>
    </message>
    <message>
        <source>本软件主要用途是对一定范围内数值进行统计。</source>
        <translation>本軟體主要用途是對一定範圍內數值進行統計。</translation>
    </message>
    <message>
        <source>用法</source>
        <translation>用法</translation>
    </message>
    <message>
        <source>1．设置数值。先确定X值，X值是数值个数，范围(10~50)。如：</source>
        <translation>1．設定數值。先確定X值，X值是數值個數，範圍(10~50)。如：</translation>
    </message>
    <message>
        <source>&#x3000;X=10，意思是指对10个数值进行统计，10个数值为(01~10)；</source>
        <translation>&#x3000;X=10，意思是指對10個數值進行統計，10個數值為(01~10)；</translation>
    </message>
    <message>
        <source>&#x3000;X=20，意思是指对20个数值进行统计，20个数值为(01~20)。</source>
        <translation>&#x3000;X=20，意思是指對20個數值進行統計，20個數值為(01~20)。</translation>
    </message>
    <message>
        <source>2．填写模式。模式(X=A×B)，X值等于A乘以B。比如：</source>
        <translation>2．填寫模式。模式(X=A×B)，X值等於A乘以B。比如：</translation>
    </message>
    <message>
        <source>&#x3000;X=10，模式有(10=1×10  10=2×5  10=5×2  10=10×1)。</source>
        <translation>&#x3000;X=10，模式有(10=1×10  10=2×5  10=5×2  10=10×1)。</translation>
    </message>
    <message>
        <source>&#x3000;一般取A&gt;B。</source>
        <translation>&#x3000;一般取A&gt;B。</translation>
    </message>
    <message>
        <source>3．修改数据。软件含一个数据文件(36.dat)，是南粤风采好彩1</source>
        <translation>3．修改資料。軟體含一個資料檔(36.dat)，是南粵風采好彩1</translation>
    </message>
    <message>
        <source>&#x3000;定X值时，会自动生成对应的空文件。</source>
        <translation>&#x3000;定X值時，會自動產生對應的空檔案。</translation>
    </message>
    <message>
        <source>&#x3000;格式的示例。要建立自己的数据文件，请参照该文件内容。设</source>
        <translation>&#x3000;格式的範例。要建立自己的資料檔，請參照該檔案內容。設</translation>
    </message>
</context>
<context>
    <name>Tmain_</name>
    <message>
        <source>打开</source>
        <translation>開啟</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>說明</translation>
    </message>
    <message>
        <source>X=</source>
        <translation>X=</translation>
    </message>
    <message>
        <source>模式=</source>
        <translation>模式=</translation>
    </message>
    <message>
        <source>×</source>
        <translation>×</translation>
    </message>
    <message>
        <source>顺序</source>
        <translation>順序</translation>
    </message>
    <message>
        <source>间隔</source>
        <translation>間隔</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Ravelo 号码分组统计</source>
        <translation>Ravelo 號碼分組統計</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>開啟...</translation>
    </message>
    <message>
        <source>数据文件(*.dat)</source>
        <translation>資料檔(*.dat)</translation>
    </message>
    <message>
        <source>第%1期</source>
        <translation>第%1期</translation>
    </message>
    <message>
        <source>%1

输入框显示的是默认值。在您按下“确定”之前，set.ini 保持原样。</source>
        <translation>%1

輸入框顯示的是預設值。在您按下「確定」之前，set.ini 保持原樣。</translation>
    </message>
    <message>
        <source>无法打开文件对话框：数据文件夹的名称含有系统编码无法表示的字节，对话框会显示另一个文件夹。
%1</source>
        <translation>無法開啟檔案對話方塊：資料夾的名稱含有系統編碼無法表示的位元組，對話方塊會顯示另一個資料夾。
%1</translation>
    </message>
    <message>
        <source>无法启动文本编辑器：文件的路径含有系统编码无法表示的字节，编辑器会打开另一个文件。
%1</source>
        <translation>無法啟動文字編輯器：檔案的路徑含有系統編碼無法表示的位元組，編輯器會開啟另一個檔案。
%1</translation>
    </message>
</context>
<context>
    <name>TrendChart</name>
    <message>
        <source>走势图-%1</source>
        <translation>走勢圖-%1</translation>
    </message>
    <message>
        <source>走势图 %1</source>
        <translation>走勢圖 %1</translation>
    </message>
    <message>
        <source>遗漏</source>
        <translation>遺漏</translation>
    </message>
    <message>
        <source>出现</source>
        <translation>出現</translation>
    </message>
    <message>
        <source>期号</source>
        <translation>期號</translation>
    </message>
    <message>
        <source>滚轮缩放，拖动平移</source>
        <translation>滾輪縮放，拖曳平移</translation>
    </message>
    <message>
        <source>%1 走势图</source>
        <translation>%1 走勢圖</translation>
    </message>
    <message>
        <source>最大遗漏 %1</source>
        <translation>最大遺漏 %1</translation>
    </message>
    <message>
        <source>平均遗漏 %1</source>
        <translation>平均遺漏 %1</translation>
    </message>
    <message>
        <source>平均遗漏 -</source>
        <translation>平均遺漏 -</translation>
    </message>
</context>
</TS>
